// The Slack workspace client editor's values and the choices it offers.
#include "app/ui/rules/core/slack_client_form.h"

#include <algorithm>

#include "core/engine/base/text.h"

namespace pendrel {

SlackClientForm SlackClientForm::opened(const std::optional<SlackWorkspaceClient>& mapping,
                                        const std::optional<SlackTrackingContext>& context) {
  SlackClientForm form;
  if (mapping && mapping->workspaceID) {
    form.workspace = *mapping->workspaceID;
  } else if (context && context->workspaceID) {
    form.workspace = *context->workspaceID;
  }
  std::optional<std::string> desktop = mapping ? mapping->desktopName : std::nullopt;
  if (!desktop && context) desktop = context->desktopName;
  if (desktop) {
    form.selection = WorkspaceSelection::discovered(*desktop);
    form.manualName = *desktop;
  }
  if (mapping) form.client = mapping->client;
  return form;
}

std::optional<std::string> SlackClientForm::desktopName() const {
  if (!selection) return std::nullopt;
  if (selection->kind == WorkspaceSelection::Kind::discovered) return selection->name;
  std::string typed = pythonStripped(manualName);
  if (typed.empty()) return std::nullopt;
  return typed;
}

std::optional<std::string> SlackClientForm::workspaceValue() const {
  std::string value = pythonStripped(workspace);
  if (value.empty()) return std::nullopt;
  return value;
}

bool SlackClientForm::canSave() const { return !client.empty() && (workspaceValue() || desktopName()); }

std::vector<std::vector<WorkspaceOption>> SlackClientForm::workspaceMenu(
    const std::optional<SlackWorkspaceDiscovery>& discovery) const {
  std::vector<std::string> names;
  if (discovery && discovery->kind == SlackWorkspaceDiscovery::Kind::found) names = discovery->names;
  // A saved or prefilled name stays choosable while Slack is closed or lists it otherwise.
  if (selection && selection->kind == WorkspaceSelection::Kind::discovered &&
      std::find(names.begin(), names.end(), selection->name) == names.end()) {
    names.push_back(selection->name);
  }
  std::vector<std::vector<WorkspaceOption>> groups;
  if (!names.empty()) {
    std::vector<WorkspaceOption> found;
    for (std::string& name : names) found.push_back({WorkspaceSelection::discovered(name), std::move(name)});
    groups.push_back(std::move(found));
  }
  std::vector<WorkspaceOption> other{{WorkspaceSelection::manual(), "Enter name manually\u2026"}};
  if (selection) other.push_back({std::nullopt, "Clear selection"});
  groups.push_back(std::move(other));
  return groups;
}

std::string SlackClientForm::accessibilityValue() const {
  if (!selection) return "No desktop workspace selected";
  if (selection->kind == WorkspaceSelection::Kind::manual) return "Enter name manually";
  return selection->name;
}

DiscoveryLine discoveryLine(bool refreshing, const std::optional<SlackWorkspaceDiscovery>& discovery) {
  if (refreshing) return DiscoveryLine::finding;
  if (!discovery) return DiscoveryLine::none;
  switch (discovery->kind) {
    case SlackWorkspaceDiscovery::Kind::found: return DiscoveryLine::none;
    case SlackWorkspaceDiscovery::Kind::slackClosed: return DiscoveryLine::slackClosed;
    case SlackWorkspaceDiscovery::Kind::needsAccessibility: return DiscoveryLine::needsAccessibility;
    case SlackWorkspaceDiscovery::Kind::unavailable: return DiscoveryLine::unavailable;
  }
  return DiscoveryLine::none;
}

}  // namespace pendrel
