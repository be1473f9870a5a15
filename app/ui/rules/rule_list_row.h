// RuleListRow: one saved tracking rule on a line: its kind, keyword, details, project and "Edit…".
#pragma once

#include <QWidget>
#include <functional>

#include "app/recorder/core/focus_rule.h"

class QAbstractButton;

namespace pendrel {

class FocusRecorder;

class RuleListRow : public QWidget {
  Q_OBJECT

 public:
  RuleListRow(const FocusRecorder& recorder, const FocusRule& rule, bool showsProject, bool disabled,
              std::function<void()> edit, QWidget* parent = nullptr);

  QString detailText() const;
  QAbstractButton* editButton() const { return edit_; }

 private:
  QString detail_;
  QAbstractButton* edit_;
};

}  // namespace pendrel
