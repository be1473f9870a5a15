// The tracking rules sheet and its lazily built list of rule rows.
#include "app/ui/rules/tracking_rules_sheet.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "app/recorder/focus_recorder.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/rules/core/rule_texts.h"
#include "app/ui/rules/rule_list_row.h"

namespace pendrel {

namespace {

constexpr int rowHeight = 53;
constexpr int rowPadding = 9;

// The rows' canvas, with a divider under every row but the last.
class RuleCanvas : public QWidget {
 public:
  using QWidget::QWidget;
  std::size_t count = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    const QColor line = Theme::separator.current();
    const int first = std::max(0, event->rect().top() / rowHeight);
    for (std::size_t i = std::size_t(first); i + 1 < count && int(i) * rowHeight <= event->rect().bottom(); ++i) {
      painter.fillRect(QRect(0, int(i + 1) * rowHeight - 1, width(), 1), line);
    }
  }
};

}  // namespace

RuleList::RuleList(const FocusRecorder& recorder, std::function<void(const FocusRule&)> edit, QWidget* parent)
    : QScrollArea(parent), recorder_(recorder), edit_(std::move(edit)) {
  setObjectName("rule-list");
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setWidgetResizable(false);
  canvas_ = new RuleCanvas;
  canvas_->setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
  setWidget(canvas_);
}

void RuleList::setRules(std::vector<FocusRule> rules, bool disabled) {
  rules_ = std::move(rules);
  disabled_ = disabled;
  for (auto& [index, row] : rows_) delete row;
  rows_.clear();
  static_cast<RuleCanvas*>(canvas_)->count = rules_.size();
  setFixedHeight(RuleTexts::listHeight(rules_.size()));
  canvas_->resize(viewport()->width(), int(rules_.size()) * rowHeight);
  placeVisibleRows();
  canvas_->update();
}

void RuleList::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  canvas_->resize(viewport()->width(), int(rules_.size()) * rowHeight);
  for (auto& [index, row] : rows_) row->setFixedWidth(canvas_->width());
  placeVisibleRows();
}

void RuleList::scrollContentsBy(int dx, int dy) {
  QScrollArea::scrollContentsBy(dx, dy);
  placeVisibleRows();
}

void RuleList::placeVisibleRows() {
  if (rules_.empty()) return;
  const int top = verticalScrollBar()->value();
  const std::size_t first = std::size_t(std::max(0, top / rowHeight));
  const std::size_t last = std::min(rules_.size(), std::size_t((top + std::max(viewport()->height(), 320)) / rowHeight + 1));
  for (std::size_t i = first; i < last; ++i) {
    if (rows_.contains(i)) continue;
    const FocusRule& rule = rules_[i];
    auto* row = new RuleListRow(recorder_, rule, true, disabled_, [this, rule] { edit_(rule); }, canvas_);
    row->setGeometry(0, int(i) * rowHeight + rowPadding, canvas_->width(), rowHeight - 2 * rowPadding);
    row->show();
    rows_.emplace(i, row);
  }
}

TrackingRulesSheet::TrackingRulesSheet(FocusRecorder& recorder, std::vector<Project> projects,
                                       std::function<void()> didCreateProject, QWidget* parent)
    : SheetFrame(SheetHeading{QStringLiteral("Tracking rules")}, QStringLiteral("New rule\u2026"), parent, 540,
                 QStringLiteral("Done")),
      recorder_(recorder),
      projects_(std::move(projects)),
      didCreateProject_(std::move(didCreateProject)) {
  setObjectName("tracking-rules");
  empty_ = new ThemedLabel(QStringLiteral("Add a rule to assign or ignore future app, window, or website activity."),
                           TextStyle::callout, Theme::secondary);
  empty_->setWordWrap(true);
  empty_->setContentsMargins(0, 12, 0, 12);
  addContent(empty_);
  list_ = new RuleList(recorder_, [this](const FocusRule& rule) { openEditor(rule); });
  addContent(list_);
  connect(this, &SheetFrame::submit, this, [this] { openEditor(std::nullopt); });
  connect(&recorder_, &FocusRecorder::rulesChanged, this, &TrackingRulesSheet::refresh);
  connect(&recorder_, &FocusRecorder::readyChanged, this, &TrackingRulesSheet::refresh);
  refresh();
}

void TrackingRulesSheet::refresh() {
  const bool ready = recorder_.ready();
  setCanSubmit(ready);
  empty_->setVisible(recorder_.rules().empty());
  list_->setVisible(!recorder_.rules().empty());
  list_->setRules(recorder_.rules(), !ready);
}

void TrackingRulesSheet::openEditor(std::optional<FocusRule> rule) {
  if (editor_) return;
  auto* sheet = new RuleSheet(recorder_, RuleOpening{.rule = std::move(rule)}, projects_, didCreateProject_, this);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  editor_ = sheet;
  sheet->open();
}

}  // namespace pendrel
