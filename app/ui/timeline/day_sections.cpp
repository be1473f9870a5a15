// The agent totals and the tab prompt of a day on the Timeline page.
#include "app/ui/timeline/day_sections.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include "app/recorder/focus_recorder.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/display_text.h"
#include "app/ui/kit/heading_label.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/theme.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/timeline/core/timeline_texts.h"
#include "app/ui/timeline/timeline_page.h"

namespace pendrel {

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// A line of the separator colour, painted rather than styled: a day may have a hundred.
class Divider : public QWidget {
 public:
  Divider() { setFixedHeight(1); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::separator.current()); }
};

QWidget* divider() { return new Divider; }

// An address label that keeps the start and the end of a long address, cutting its middle.
class MiddleElidedLabel : public QLabel {
 public:
  explicit MiddleElidedLabel(QString text) : full_(std::move(text)) {
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setTextFormat(Qt::PlainText);
    setMinimumWidth(40);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(full_);
    setToolTip(plainToolTip(full_));
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    setText(elidedLine(fontMetrics(), full_, width(), Qt::ElideMiddle));
  }

 private:
  QString full_;
};

// The prompt's row on the control background colour.
class PromptRow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::controlBackground.current());
  }
};

}  // namespace

AgentTotals::AgentTotals() {
  setObjectName("timeline-agents");
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(9);
  stack->addWidget(new HeadingLabel("Agent totals", 20));
  stack->addWidget(new ThemedLabel("Run time and tokens per project from Codex, Claude Code and OpenCode history.",
                                   TextStyle::callout, Theme::secondary));
  lines_ = new QVBoxLayout;
  lines_->setSpacing(0);
  lines_->addWidget(divider());
  stack->addLayout(lines_);
}

AgentTotals::Line AgentTotals::addLine() {
  auto* widget = new QWidget;
  auto* stack = new QVBoxLayout(widget);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 9, 0, 9);
  row->setSpacing(12);
  auto* left = new QVBoxLayout;
  left->setSpacing(3);
  Line line{widget, new ThemedLabel({}, TextStyle::body, Theme::text, QFont::Medium),
            new ThemedLabel({}, TextStyle::caption, Theme::secondary), new ThemedLabel({}, TextStyle::body, Theme::text),
            new ThemedLabel({}, TextStyle::caption, Theme::secondary)};
  line.destination->setObjectName("agent-destination");
  line.tokens->setObjectName("agent-tokens");
  line.runtime->setObjectName("agent-runtime");
  left->addWidget(line.provider);
  left->addWidget(line.destination);
  row->addLayout(left);
  row->addStretch(1);
  auto* right = new QVBoxLayout;
  right->setSpacing(3);
  // The figures stay whole; the destination beside them shortens.
  showAsFigure(*line.tokens);
  line.tokens->setAlignment(Qt::AlignRight);
  right->addWidget(line.tokens);
  line.runtime->setElideMode(Qt::ElideNone);
  line.runtime->setAlignment(Qt::AlignRight);
  right->addWidget(line.runtime);
  row->addLayout(right);
  stack->addLayout(row);
  stack->addWidget(divider());
  lines_->addWidget(widget);
  return line;
}

void AgentTotals::setAgents(const std::vector<DayAgent>& agents) {
  const std::string locale = QLocale().name().toStdString();
  for (std::size_t i = 0; i < agents.size(); ++i) {
    if (i == shown_.size()) shown_.push_back(addLine());
    const FocusTimeline::AgentLine texts = FocusTimeline::agentLine(agents[i], locale);
    const Line& line = shown_[i];
    line.provider->setText(qt(texts.provider));
    line.destination->setText(qt(texts.destination));
    line.tokens->setText(qt(texts.tokens));
    line.runtime->setText(texts.runtime ? qt(*texts.runtime) : QString());
    line.runtime->setVisible(texts.runtime.has_value());
    line.widget->show();
  }
  for (std::size_t i = agents.size(); i < shown_.size(); ++i) shown_[i].widget->hide();
}

QWidget* tabPrompt(TimelinePage& page, const ChromeObservation& tab, ChromeObservation::RulePrompt prompt) {
  auto* row = new PromptRow;
  row->setObjectName("timeline-tab-prompt");
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(12);
  auto* globe = new QLabel;
  globe->setPixmap(Symbols::pixmap("globe", Theme::secondary.current(), 18, globe->devicePixelRatioF()));
  globe->setAccessibleName({});
  layout->addWidget(globe);
  auto* column = new QVBoxLayout;
  column->setSpacing(4);
  column->addWidget(new ThemedLabel("Last Chrome tab", TextStyle::caption, Theme::secondary));
  auto* address = new MiddleElidedLabel(qt(tab.address.originAndPath()));
  address->setObjectName("timeline-tab-address");
  address->setFont(textFont(TextStyle::callout, QFont::Medium));
  column->addWidget(address);
  FocusRecorder& recorder = page.recorder();
  const std::string details = FocusTimeline::tabDetails(
      tab, prompt, [&recorder](const std::string& id) { return recorder.chromeProfileName(id); });
  auto* detailsLabel = new ThemedLabel(qt(details), TextStyle::caption, Theme::secondary);
  detailsLabel->setObjectName("timeline-tab-details");
  column->addWidget(detailsLabel);
  layout->addLayout(column, 1);
  auto* button = new PillButton(qt(FocusTimeline::tabButton(prompt)));
  button->setObjectName("timeline-tab-button");
  const bool conflict = prompt == ChromeObservation::RulePrompt::reviewConflict;
  QObject::connect(button, &PillButton::clicked, &page, [&page, conflict, tab] {
    if (conflict) {
      page.openRules();
    } else {
      page.openRule(tab);
    }
  });
  layout->addWidget(button);
  return row;
}

}  // namespace pendrel
