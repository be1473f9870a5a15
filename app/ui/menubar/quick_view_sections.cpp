// The tray panel's scrolling sections: the glance, the current block, today by project, agents and usage windows.
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "app/model/core/display_format.h"
#include "app/ui/kit/bounded_menu.h"
#include "app/ui/kit/busy_indicator.h"
#include "app/ui/kit/core/date_texts.h"
#include "app/ui/kit/layout_clearing.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/main/page_parts.h"
#include "app/ui/menubar/core/quick_view_texts.h"
#include "app/ui/menubar/core/quick_view_times.h"
#include "app/ui/menubar/quick_view.h"
#include "app/ui/menubar/quick_view_marks.h"
#include "app/ui/timeline/core/row_values.h"

namespace pendrel {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

ThemedLabel* label(const std::string& value, TextStyle style, ThemeColor color, QWidget* parent,
                   std::optional<QFont::Weight> weight = std::nullopt) {
  return new ThemedLabel(text(value), style, color, weight, parent);
}

QLabel* symbol(const char* name, QWidget* parent) {
  auto* mark = new QLabel(parent);
  mark->setPixmap(Symbols::pixmap(name, PlatformColors::purple.current(), 12, parent->devicePixelRatioF()));
  return mark;
}

QFont figureFont(int points, QFont::Weight weight) {
  QFont font = textFont(TextStyle::body, weight);
  font.setPointSizeF(points);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// One line of a list: callout, centred, 8 apart.
QHBoxLayout* listRow(QWidget* row) {
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  return line;
}

// A section of its own widget, so that emptying the panel takes all of it.
QVBoxLayout* stack(QVBoxLayout* sections, int spacing) {
  auto* section = new QWidget(sections->parentWidget());
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(spacing);
  sections->addWidget(section);
  return column;
}

DateTexts clockTexts() { return DateTexts(displayLocale(), TimeZone::current()); }

}  // namespace

void MenuBarQuickView::rebuild() {
  // An open assign menu stays as it is, at its button; the panel catches up once it closes.
  if (assignButton_ && assignButton_->menu()->isVisible()) {
    rebuildWhenClosed_ = true;
    return;
  }
  rebuildWhenClosed_ = false;
  // The current block's menu keeps the keyboard across rebuilds, and has it first, so a person can assign at once.
  const bool assignFocused = std::exchange(focusAssign_, false) || (assignButton_ && focusWidget() == assignButton_);
  assignButton_ = nullptr;
  clearLayoutLater(sections_);
  const double now = clock_();
  if (day_) addGlance(now);
  const FocusRow* current = day_ ? QuickView::currentBlock(*day_) : nullptr;
  if (current) {
    addCurrent(*current, now);
  } else if (day_) {
    sections_->addWidget(label(recorder_.enabled() ? "Nothing recorded yet today." : "No tracked time today.",
                               TextStyle::callout, Theme::secondary, content_));
  } else {
    auto* spinner = new BusyIndicator(content_);
    sections_->addWidget(spinner, 0, Qt::AlignHCenter);
  }
  if (error_) {
    auto* failure = new QWidget(content_);
    auto* line = listRow(failure);
    auto* mark = new QLabel(failure);
    mark->setPixmap(Symbols::pixmap("exclamationmark.triangle", Theme::recording.current(), 12, devicePixelRatioF()));
    auto* message = label(*error_, TextStyle::caption, Theme::recording, failure);
    message->setObjectName("quickViewError");
    message->setWordWrap(true);
    line->addWidget(mark, 0, Qt::AlignTop);
    line->addWidget(message, 1);
    sections_->addWidget(failure);
  }
  if (day_) addToday(now);
  if (!QuickView::agentTimes(day_).empty()) addAgents();
  if (!windows_.empty() || !planLimits_.empty()) addUsage();
  sections_->addStretch(1);
  if (assignButton_ && assignFocused) assignButton_->setFocus();
  focusAssign_ = assignFocused && !assignButton_;
  // Children made while the panel is shown wait to be shown, and until then count nowhere in the layout. Windows
  // among them (the assign menu) show only when opened: shown here they would be empty popups taking the input.
  for (QWidget* child : content_->findChildren<QWidget*>()) {
    if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide)) child->show();
  }
  content_->adjustSize();
  scroll_->setFixedHeight(std::clamp(sections_->sizeHint().height(), 60, 460));
  refreshFooter();
  adjustSize();
}

void MenuBarQuickView::addGlance(double now) {
  const auto times = QuickView::projectTimes(day_, now);
  const double total = QuickView::totalSeconds(times);
  const double agents = QuickView::agentSeconds(QuickView::agentTimes(day_));
  auto* column = stack(sections_, 8);
  auto* top = new QHBoxLayout();
  auto* today = new QVBoxLayout();
  today->setSpacing(1);
  today->addWidget(label("Today", TextStyle::caption, Theme::secondary, content_));
  auto* figure = label(total > 0 ? QuickView::duration(total) : "0 h", TextStyle::body, Theme::text, content_);
  figure->setObjectName("glanceTotal");
  figure->setFont(figureFont(26, QFont::DemiBold));
  today->addWidget(figure);
  top->addLayout(today);
  top->addStretch(1);
  if (agents > 0) {
    auto* side = new QVBoxLayout();
    side->setSpacing(1);
    side->addWidget(label("Agents", TextStyle::caption, Theme::secondary, content_), 0, Qt::AlignRight);
    auto* agentFigure = label(QuickView::duration(agents), TextStyle::body, PlatformColors::purple, content_);
    agentFigure->setFont(figureFont(17, QFont::Medium));
    side->addWidget(agentFigure, 0, Qt::AlignRight);
    top->addLayout(side);
  }
  column->addLayout(top);
  if (total > 0) {
    auto* bar = new GlanceBar(times, content_);
    bar->setObjectName("glanceBar");
    column->addWidget(bar);
  }
}

void MenuBarQuickView::addCurrent(const FocusRow& row, double now) {
  auto* column = stack(sections_, 8);
  column->addWidget(label(row.closed ? "Last activity" : "Now", TextStyle::caption, Theme::secondary, content_));
  auto* line = new QHBoxLayout();
  line->setSpacing(8);
  const std::optional<std::string> project = row.ignored ? std::nullopt : row.project;
  line->addWidget(new ColorDot(project ? ProjectColor::color(text(*project)) : Theme::secondary.current(), 8, content_));
  auto* names = new QVBoxLayout();
  names->setSpacing(2);
  names->addWidget(label(RowValues::appName(row), TextStyle::body, Theme::text, content_, QFont::Medium));
  names->addWidget(label(QuickView::blockDetail(row, clockTexts()), TextStyle::caption, Theme::secondary, content_));
  line->addLayout(names, 1);
  const double seconds = row.closed ? row.seconds() : std::max(row.seconds(), (now - row.startedAt) / 1000);
  line->addWidget(label(QuickView::duration(seconds), TextStyle::callout, Theme::secondary, content_));
  assignButton_ = new QToolButton(content_);
  assignButton_->setObjectName("assignMenu");
  assignButton_->setText(row.project ? "Change project" : "Assign to project");
  assignButton_->setIcon(QIcon(Symbols::pixmap("folder", Theme::text.current(), 12, 2)));
  assignButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  assignButton_->setPopupMode(QToolButton::InstantPopup);
  assignButton_->setFont(textFont(TextStyle::caption));
  assignButton_->setEnabled(!saving_ && model_.snapshot());
  auto* menu = new QMenu(assignButton_);
  connect(menu, &QMenu::aboutToShow, this, [this, menu, row] {
    menu->clear();
    fillAssignMenu(*menu, row);
  });
  // Bounded after the filling above, so that long names are shortened before the menu takes its size and place.
  boundMenuWidth(menu);
  connect(menu, &QMenu::aboutToHide, this, [this] {
    // Queued: the menu and its button are not taken away while the menu still closes.
    QMetaObject::invokeMethod(this, [this] {
      if (rebuildWhenClosed_) rebuild();
    }, Qt::QueuedConnection);
  });
  assignButton_->setMenu(menu);
  line->addWidget(assignButton_);
  column->addLayout(line);
}

void MenuBarQuickView::addToday(double now) {
  const auto times = QuickView::projectTimes(day_, now);
  const double total = QuickView::totalSeconds(times);
  auto* column = stack(sections_, 7);
  column->addWidget(label("By project", TextStyle::caption, Theme::secondary, content_));
  if (times.empty()) column->addWidget(label("No project time yet.", TextStyle::callout, Theme::secondary, content_));
  for (std::size_t i = 0; i < std::min<std::size_t>(times.size(), 8); ++i) {
    const QuickView::ProjectTime& time = times[i];
    auto* row = new ShareRow(timeColor(time), total > 0 ? time.seconds / total : 0, content_);
    row->setObjectName(text("projectRow:" + time.project.value_or("")));
    auto* line = listRow(row);
    line->setContentsMargins(0, 0, 0, 4);
    line->addWidget(new ColorDot(timeColor(time), 7, row));
    line->addWidget(label(time.project.value_or("Unassigned"), TextStyle::callout,
                          time.project ? Theme::text : Theme::secondary, row), 1);
    line->addWidget(label(QuickView::duration(time.seconds), TextStyle::callout, Theme::secondary, row));
    column->addWidget(row);
  }
  if (const std::string more = QuickView::moreProjects(times.size()); !more.empty()) {
    column->addWidget(label(more, TextStyle::caption, Theme::secondary, content_));
  }
}

void MenuBarQuickView::addAgents() {
  auto* column = stack(sections_, 7);
  column->addWidget(label("Agents today", TextStyle::caption, Theme::secondary, content_));
  const std::string locale = displayLocale();
  for (const QuickView::AgentTime& agent : QuickView::agentTimes(day_)) {
    auto* row = new QWidget(content_);
    auto* line = listRow(row);
    line->addWidget(symbol("sparkles", row));
    line->addWidget(label(providerName(agent.provider), TextStyle::callout, Theme::text, row), 1);
    if (agent.tokens >= 1) {
      line->addWidget(label(tokensText(agent.tokens, locale) + " tokens", TextStyle::callout, Theme::tertiary, row));
    }
    line->addWidget(label(agent.millis > 0 ? QuickView::duration(agent.millis / 1000) : "\u2014", TextStyle::callout,
                          Theme::secondary, row));
    column->addWidget(row);
  }
}

void MenuBarQuickView::addUsage() {
  auto* column = stack(sections_, 7);
  column->addWidget(label("Usage window", TextStyle::caption, Theme::secondary, content_));
  for (const PlanLimit& limit : planLimits_) {
    auto* row = new QWidget(content_);
    row->setToolTip(plainToolTip(text(QuickView::planHelp(limit))));
    auto* line = listRow(row);
    line->addWidget(symbol("chart.bar.fill", row));
    line->addWidget(label(QuickView::planTitle(limit), TextStyle::callout, Theme::text, row), 1);
    line->addWidget(label(QuickView::planWindows(limit), TextStyle::callout, Theme::secondary, row));
    column->addWidget(row);
  }
  const std::string locale = displayLocale();
  const DateTexts clock = clockTexts();
  for (const UsageWindow& window : windows_) {
    auto* row = new QWidget(content_);
    row->setToolTip("Estimated from local logs: a window opens at the hour of the first request and lasts five hours.");
    auto* lines = new QVBoxLayout(row);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(3);
    auto* first = new QHBoxLayout();
    first->setSpacing(8);
    first->addWidget(symbol("gauge.with.dots.needle.33percent", row));
    first->addWidget(label(providerName(window.provider), TextStyle::callout, Theme::text, row), 1);
    first->addWidget(
        label(tokensText(window.totalTokens, locale) + " tokens", TextStyle::callout, Theme::secondary, row));
    lines->addLayout(first);
    lines->addWidget(label(QuickView::windowDetail(window, clock), TextStyle::caption, Theme::secondary, row));
    column->addWidget(row);
  }
}

}  // namespace pendrel
