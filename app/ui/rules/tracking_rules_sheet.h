// TrackingRulesSheet: every saved tracking rule in one list, the way into the rule sheet for each.
#pragma once

#include <QPointer>
#include <QScrollArea>
#include <functional>
#include <map>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/ui/kit/sheet_frame.h"
#include "app/ui/rules/rule_sheet.h"

class QLabel;

namespace pendrel {

class FocusRecorder;
class RuleListRow;

// The rules in the recorder's order, 53 high each, their rows made only as
// they scroll into view, so a thousand rules open at once.
class RuleList : public QScrollArea {
  Q_OBJECT

 public:
  RuleList(const FocusRecorder& recorder, std::function<void(const FocusRule&)> edit, QWidget* parent = nullptr);

  void setRules(std::vector<FocusRule> rules, bool disabled);
  // The rows made so far, by position.
  const std::map<std::size_t, RuleListRow*>& rows() const { return rows_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void placeVisibleRows();

  const FocusRecorder& recorder_;
  std::function<void(const FocusRule&)> edit_;
  std::vector<FocusRule> rules_;
  bool disabled_ = false;
  QWidget* canvas_;
  std::map<std::size_t, RuleListRow*> rows_;
};

// "New rule…" and each row's "Edit…" open the rule sheet over this one; the
// list follows the recorder's published rules without a reload.
class TrackingRulesSheet : public SheetFrame {
  Q_OBJECT

 public:
  TrackingRulesSheet(FocusRecorder& recorder, std::vector<Project> projects, std::function<void()> didCreateProject,
                     QWidget* parent = nullptr);

  RuleList* list() const { return list_; }
  QLabel* emptyText() const { return empty_; }
  // The rule sheet open over this one.
  RuleSheet* editor() const { return editor_; }
  void openEditor(std::optional<FocusRule> rule);

 private:
  void refresh();

  FocusRecorder& recorder_;
  std::vector<Project> projects_;
  std::function<void()> didCreateProject_;
  QLabel* empty_;
  RuleList* list_;
  QPointer<RuleSheet> editor_;
};

}  // namespace pendrel
