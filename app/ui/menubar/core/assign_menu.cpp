#include "app/ui/menubar/core/assign_menu.h"

#include <algorithm>

#include "app/recorder/core/chrome_tabs.h"
#include "app/ui/timeline/core/row_values.h"
#include "core/platform/collation.h"

namespace pendrel::AssignMenu {

AlwaysSendTarget target(const FocusRow& row, const std::optional<std::string>& lastTabHost,
                        const std::optional<std::string>& profileName) {
  const std::optional<SlackWorkspace> slack = RowValues::slackWorkspace(row);
  if (row.appID == ChromeTabs::bundleID && !row.chromeProfileID && !slack && lastTabHost) {
    return {*lastTabHost, "domain", *lastTabHost, std::nullopt, std::nullopt, std::nullopt, true};
  }
  return AlwaysSendTarget::make(RowValues::appName(row), row.appID, slack, row.chromeProfileID,
                                row.chromeProfileID ? profileName : std::nullopt);
}

Entries entries(const FocusRow& row, const AlwaysSendTarget& target, bool haveProjects) {
  Entries menu;
  menu.label = row.project ? "Change project" : "Assign to project";
  menu.thisBlock = row.closed;
  menu.unassign = row.closed && (row.project || row.ignored);
  menu.ignore = row.closed && !row.ignored;
  menu.alwaysHeading = "Always send " + target.label + " to";
  menu.createProject = !haveProjects;
  return menu;
}

std::vector<std::string> sortedProjects(std::vector<std::string> names) {
  const unicode::Collator finder(unicode::Collator::Strength::secondary, true);
  std::stable_sort(names.begin(), names.end(),
                   [&](const std::string& a, const std::string& b) { return finder.compare(a, b) < 0; });
  return names;
}

std::vector<std::string> classifyArguments(const FocusRow& row, const std::vector<std::string>& extra) {
  std::vector<std::string> arguments{"focus", "classify", row.id};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return arguments;
}

bool classifiesRow(const FocusRow& row) { return row.closed && !row.project && !row.ignored; }

}  // namespace pendrel::AssignMenu
