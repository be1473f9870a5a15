// RuleSheet: the sheet that creates, edits or removes one tracking rule through the recorder.
#pragma once

#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/ui/kit/sheet_frame.h"
#include "app/ui/rules/core/rule_form.h"

class QLabel;
class QVBoxLayout;

namespace pendrel {

class AppRuleField;
class FocusRecorder;
class SheetMenu;
class SheetSegments;
class SheetButton;
class SheetMessage;

// Saves with "save-rule" and removes with "delete-rule" through the
// recorder's rule changes, then closes; a failure shows under the form and
// keeps every value. A sheet closed while its change runs is left alone; the
// recorder still applies the outcome. "+ New project" opens the quick
// project sheet over it.
class RuleSheet : public SheetFrame {
  Q_OBJECT

 public:
  RuleSheet(FocusRecorder& recorder, RuleOpening opening, std::vector<Project> projects,
            std::function<void()> didCreateProject, QWidget* parent = nullptr);

  const RuleForm& form() const { return form_; }
  bool saving() const { return saving_; }
  const std::optional<QString>& error() const { return error_; }
  AppRuleField* appField() const { return appField_; }
  AppRuleField* windowAppField() const { return windowAppField_; }
  // Every project the menu offers, those made here included.
  std::vector<Project> allProjects() const { return allRuleProjects(projects_, made_); }

  void setField(const std::string& field);
  void setTrack(bool track);
  void setProject(const std::string& project);
  void setProfileChoice(const ProfileChoice& choice);
  void save();
  void remove();
  // Opens the quick project sheet; what it makes joins the menu and is chosen.
  void newProject();
  void projectCreated(const Project& project);

 private:
  void buildForm();
  void refresh();
  void refreshProfiles();
  void refreshProjects();
  void change(std::vector<std::string> words);
  void importProfiles();

  FocusRecorder& recorder_;
  std::optional<FocusRule> rule_;
  std::vector<Project> projects_;
  std::vector<Project> made_;
  std::function<void()> didCreateProject_;
  RuleForm form_;
  bool saving_ = false;
  std::optional<QString> error_;
  std::optional<QString> profileImportError_;

  SheetSegments* kind_ = nullptr;
  SheetSegments* track_ = nullptr;
  QWidget* appSection_ = nullptr;
  QWidget* windowSection_ = nullptr;
  QWidget* websiteSection_ = nullptr;
  AppRuleField* appField_ = nullptr;
  AppRuleField* windowAppField_ = nullptr;
  QVBoxLayout* profileBox_ = nullptr;
  QWidget* ignoreNote_ = nullptr;
  QWidget* projectSection_ = nullptr;
  QVBoxLayout* projectMenuBox_ = nullptr;
  SheetMessage* errorLine_ = nullptr;
  SheetButton* removeButton_ = nullptr;
};

}  // namespace pendrel
