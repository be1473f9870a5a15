// ProjectRules: a project's saved tracking rules and its automatic name matching, on the project's page.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "app/model/core/activity_records.h"
#include "app/recorder/core/focus_rule.h"

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace pendrel {

class FocusRecorder;
class SheetMessage;
class SheetSwitch;

// Shows the recorder's rules for the project and asks its opener to edit
// one (or, without a rule, to make one). The switch shows the configuration
// last published: a click runs "auto-rules" and leaves it as it was until
// the recorder publishes the outcome.
class ProjectRules : public QWidget {
  Q_OBJECT

 public:
  ProjectRules(FocusRecorder& recorder, Project project, std::function<void(std::optional<FocusRule>)> edit,
               QWidget* parent = nullptr);

  bool saving() const { return saving_; }
  const std::optional<QString>& error() const { return error_; }
  QAbstractButton* addButton() const { return add_; }
  SheetSwitch* automaticSwitch() const { return switch_; }
  QString automaticDetail() const;
  // The rows of the project's rules, in order.
  QList<QWidget*> rows() const;
  void setAutomatic(bool on);

 private:
  void refresh();

  FocusRecorder& recorder_;
  Project project_;
  std::function<void(std::optional<FocusRule>)> edit_;
  bool saving_ = false;
  std::optional<QString> error_;
  QAbstractButton* add_;
  SheetSwitch* switch_;
  QLabel* detail_;
  QVBoxLayout* rows_;
  SheetMessage* errorLine_;
};

}  // namespace pendrel
