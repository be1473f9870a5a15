// The assign menu of the tray panel's current block: its rule target, its entries and the project order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/model/core/timeline_records.h"
#include "app/recorder/core/always_send_target.h"

namespace pendrel::AssignMenu {

// The rule the menu offers. A Chrome block without profile and Slack
// workspace takes a website target from the host of the recorder's last
// browser tab, when there is one; any other block the target of its
// workspace, profile (named `profileName`) or whole application.
AlwaysSendTarget target(const FocusRow& row, const std::optional<std::string>& lastTabHost,
                        const std::optional<std::string>& profileName);

// What the menu holds for a row, over the shown projects (already in order).
struct Entries {
  // "Change project" or "Assign to project".
  std::string label;
  // Closed rows only: one entry per project, then "Unassign", then "Ignore".
  bool thisBlock = false;
  bool unassign = false;
  bool ignore = false;
  // "Always send " + the target's label + " to".
  std::string alwaysHeading;
  // "Create a project…", only without projects.
  bool createProject = false;
};
Entries entries(const FocusRow& row, const AlwaysSendTarget& target, bool haveProjects);

// The names in the file manager's order: case ignored, digit runs by value.
std::vector<std::string> sortedProjects(std::vector<std::string> names);

// The arguments of "focus classify" for the row with the extra words.
std::vector<std::string> classifyArguments(const FocusRow& row, const std::vector<std::string>& extra);

// Whether saving the rule for the project also assigns the row itself: closed, unassigned and not ignored.
bool classifiesRow(const FocusRow& row);

}  // namespace pendrel::AssignMenu
