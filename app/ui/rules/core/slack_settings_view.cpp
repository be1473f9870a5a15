// The Slack settings block's derived values.
#include "app/ui/rules/core/slack_settings_view.h"

namespace pendrel::SlackSettingsView {

std::optional<SlackWorkspaceClient> currentMapping(const Context& context,
                                                   const std::vector<SlackWorkspaceClient>& mappings) {
  if (!context) return std::nullopt;
  return SlackWorkspaceClient::match(*context, mappings);
}

std::optional<std::string> lastSeenName(const Context& context, const std::vector<SlackWorkspaceClient>& mappings) {
  if (!context) return std::nullopt;
  if (const auto mapping = currentMapping(context, mappings); mapping && mapping->desktopName) {
    return mapping->desktopName;
  }
  if (context->desktopName) return context->desktopName;
  return context->workspaceID;
}

std::string lastSeenText(const std::string& name) { return "Last seen \u00B7 " + name; }

Context newMappingContext(const Context& context, const std::vector<SlackWorkspaceClient>& mappings) {
  if (currentMapping(context, mappings)) return std::nullopt;
  return context;
}

std::string rowTitle(const SlackWorkspaceClient& mapping) {
  if (mapping.desktopName) return *mapping.desktopName;
  if (mapping.workspaceID) return *mapping.workspaceID;
  return "Slack workspace";
}

std::string editHint(const SlackWorkspaceClient& mapping) {
  return "Edit the Slack workspace assigned to " + mapping.client;
}

}  // namespace pendrel::SlackSettingsView
