// SlackClientForm: what the Slack workspace client editor holds, its workspace menu and its discovery line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/ui/rules/core/slack_menu_walk.h"
#include "core/tracking/slack.h"

namespace pendrel {

// The choice in the desktop workspace menu: a name from the menu (found by
// discovery, or the one the sheet opened with), or a name typed by hand.
struct WorkspaceSelection {
  enum class Kind { discovered, manual };
  Kind kind = Kind::manual;
  std::string name = {};

  static WorkspaceSelection discovered(std::string name) { return {Kind::discovered, std::move(name)}; }
  static WorkspaceSelection manual() { return {}; }
  friend bool operator==(const WorkspaceSelection&, const WorkspaceSelection&) = default;
};

struct WorkspaceOption {
  // Nothing clears the selection.
  std::optional<WorkspaceSelection> value;
  std::string label;
  friend bool operator==(const WorkspaceOption&, const WorkspaceOption&) = default;
};

// What the discovery line under the menu says.
enum class DiscoveryLine { none, finding, slackClosed, needsAccessibility, unavailable };

struct SlackClientForm {
  // The browser field as typed.
  std::string workspace = {};
  std::optional<WorkspaceSelection> selection = std::nullopt;
  std::string manualName = {};
  std::string client = {};

  // The values a sheet opens with: from the mapping edited, else from the
  // context a new one is filled from. Its desktop name is chosen in the menu
  // and waits in the typed field too.
  static SlackClientForm opened(const std::optional<SlackWorkspaceClient>& mapping,
                                const std::optional<SlackTrackingContext>& context);

  // A chosen name as it is; a typed one trimmed, nothing when blank.
  std::optional<std::string> desktopName() const;
  // The browser field trimmed; nothing when blank.
  std::optional<std::string> workspaceValue() const;
  // A client (as stored: a name of spaces counts) and a workspace or a desktop name.
  bool canSave() const;

  // The menu's groups: the names found, then the chosen name when they lack
  // it; then "Enter name manually…" and, while something is chosen, "Clear
  // selection". The first group is left out when empty.
  std::vector<std::vector<WorkspaceOption>> workspaceMenu(
      const std::optional<SlackWorkspaceDiscovery>& discovery) const;
  // What the menu says to assistive technology.
  std::string accessibilityValue() const;

  friend bool operator==(const SlackClientForm&, const SlackClientForm&) = default;
};

// The line for a discovery running, or for the last one's outcome.
DiscoveryLine discoveryLine(bool refreshing, const std::optional<SlackWorkspaceDiscovery>& discovery);

}  // namespace pendrel
