// Filling the main window's rule slots with the rule sheet and the project rules panel.
#include "app/program/rule_views.h"

#include "app/ui/main/dashboard.h"
#include "app/ui/rules/project_rules.h"
#include "app/ui/rules/rule_sheet.h"
#include "app/ui/rules/tracking_rules_sheet.h"
#include "app/ui/timeline/core/row_values.h"

namespace pendrel {

QWidget* ruleEditor(LedgerModel&, const EditorInput::Rule& input) {
  if (!input.recorder) return nullptr;
  RuleOpening opening{.rule = input.rule};
  if (!input.initialProject.empty()) opening.initialProject = input.initialProject;
  if (input.appHint) opening.appHint = AppHint{input.appHint->appID, RowValues::appName(*input.appHint)};
  opening.tabHint = input.tabHint;
  return new RuleSheet(*input.recorder, std::move(opening), input.projects, input.didCreateProject);
}

QWidget* rulesList(LedgerModel&, const EditorInput::RulesList& input) {
  if (!input.recorder) return nullptr;
  return new TrackingRulesSheet(*input.recorder, input.projects, input.didCreateProject);
}

QWidget* projectRules(Dashboard& dashboard, const Project& project, std::function<void(std::optional<FocusRule>)> edit) {
  return new ProjectRules(dashboard.recorder(), project, std::move(edit));
}

}  // namespace pendrel
