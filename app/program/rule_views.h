// The views of tracking rules that the main window's slots are filled with.
#pragma once

#include "app/ui/main/dashboard_views.h"

namespace pendrel {

// The rule sheet of the main window's rule sheet, saving through the input's recorder.
QWidget* ruleEditor(LedgerModel& model, const EditorInput::Rule& input);
// The list of every tracking rule, the way into the rule sheet for each.
QWidget* rulesList(LedgerModel& model, const EditorInput::RulesList& input);
// A project's rules panel on its page.
QWidget* projectRules(Dashboard& dashboard, const Project& project, std::function<void(std::optional<FocusRule>)> edit);

}  // namespace pendrel
