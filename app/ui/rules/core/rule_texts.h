// Rule texts: the rule rows' symbol, help and detail line, the list's height and a project's rule panel texts.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/recorder/core/focus_rule.h"

namespace pendrel::RuleTexts {

// The row's symbol: "macwindow" for window titles, "globe" for websites, "app" for the rest.
std::string_view symbol(const FocusRule& rule);
// The keyword's hover help: the app id when the rule has one, else the keyword.
std::string help(const FocusRule& rule);
// "Field label · in scope · profile · tag name", of the parts present. A
// profile id is named by `profileName`.
std::string detail(const FocusRule& rule, const std::function<std::string(std::string_view id)>& profileName);

// The list's height: 53 per rule, at most 320.
int listHeight(std::size_t rules);

// The saved rules that send time to the project, in their order.
std::vector<FocusRule> projectRules(const std::vector<FocusRule>& rules, const std::string& project);
// "Time in apps, windows and Chrome tabs that match these rules goes to <name>."
std::string projectExplanation(const std::string& project);
// The automatic matching switch's detail line for the project.
std::string automaticDetail(const std::string& project, const std::vector<FocusRule>& autoRules,
                            const std::set<std::string>& autoRulesOff);
// The words after "focus" that switch the project's automatic matching; the
// name comes after "--", so no name reads as an option.
std::vector<std::string> automaticWords(const std::string& project, bool on);

}  // namespace pendrel::RuleTexts
