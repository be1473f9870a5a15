// The texts and words of rule rows and of a project's rule panel.
#include "app/ui/rules/core/rule_texts.h"

#include <algorithm>

#include "app/model/core/command_arguments.h"

namespace pendrel::RuleTexts {

std::string_view symbol(const FocusRule& rule) {
  if (rule.field == "window") return "macwindow";
  if (rule.field == "domain" || rule.field == "url") return "globe";
  return "app";
}

std::string help(const FocusRule& rule) { return rule.appID.value_or(rule.keyword); }

std::string detail(const FocusRule& rule, const std::function<std::string(std::string_view id)>& profileName) {
  std::vector<std::string> parts{std::string(rule.fieldLabel())};
  if (rule.appScope) {
    parts.push_back("in " + *rule.appScope);
  } else if (rule.field == "window" && rule.appID) {
    parts.push_back("in " + *rule.appID);
  }
  if (rule.chromeProfileID) {
    parts.push_back(profileName(*rule.chromeProfileID));
  } else if (rule.chromeProfile) {
    parts.push_back(*rule.chromeProfile);
  }
  if (rule.tag) parts.push_back("tag " + *rule.tag);
  std::string line;
  for (const std::string& part : parts) line += (line.empty() ? "" : " \u00B7 ") + part;
  return line;
}

int listHeight(std::size_t rules) { return int(std::min<std::size_t>(rules * 53, 320)); }

std::vector<FocusRule> projectRules(const std::vector<FocusRule>& rules, const std::string& project) {
  std::vector<FocusRule> mine;
  std::copy_if(rules.begin(), rules.end(), std::back_inserter(mine),
               [&](const FocusRule& rule) { return rule.project == project; });
  return mine;
}

std::string projectExplanation(const std::string& project) {
  return "Time in apps, windows and Chrome tabs that match these rules goes to " + project + ".";
}

std::string automaticDetail(const std::string& project, const std::vector<FocusRule>& autoRules,
                            const std::set<std::string>& autoRulesOff) {
  if (autoRulesOff.contains(project)) return "Off: only the rules below route time here.";
  std::string keywords;
  for (const FocusRule& rule : projectRules(autoRules, project)) {
    keywords += (keywords.empty() ? "" : " or ") + ("\u201C" + rule.keyword + "\u201D");
  }
  if (keywords.empty()) return "This name is too short or shared with another project, so it isn\u2019t matched.";
  return "Windows whose title contains " + keywords + ".";
}

std::vector<std::string> automaticWords(const std::string& project, bool on) {
  return CommandArguments({"auto-rules"}).option("--state", on ? "on" : "off").positional(project).vector();
}

}  // namespace pendrel::RuleTexts
