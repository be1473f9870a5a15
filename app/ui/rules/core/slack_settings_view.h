// SlackSettingsView: what the Slack settings block derives from the recorder's mappings and the last Slack seen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/tracking/slack.h"

namespace pendrel::SlackSettingsView {

using Context = std::optional<SlackTrackingContext>;

// The mapping that fits the context: by workspace id when it has one, else
// the only one with its desktop name (case ignored); nothing without a context.
std::optional<SlackWorkspaceClient> currentMapping(const Context& context,
                                                   const std::vector<SlackWorkspaceClient>& mappings);

// The workspace seen last, by name: the current mapping's desktop name, else
// the context's desktop name, else its workspace id.
std::optional<std::string> lastSeenName(const Context& context, const std::vector<SlackWorkspaceClient>& mappings);

// "Last seen · " and the name.
std::string lastSeenText(const std::string& name);

// What "Map workspace…" fills the new mapping from: the context, unless a
// mapping fits it already, when the sheet starts empty.
Context newMappingContext(const Context& context, const std::vector<SlackWorkspaceClient>& mappings);

// A mapping's row title: its desktop name, else its workspace id, else "Slack workspace".
std::string rowTitle(const SlackWorkspaceClient& mapping);

// The accessibility hint of a mapping's "Edit…" button.
std::string editHint(const SlackWorkspaceClient& mapping);

}  // namespace pendrel::SlackSettingsView
