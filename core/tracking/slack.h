// Slack workspace context: recognising workspaces and channels in titles, addresses and menus.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/json.h"
#include "core/platform/app_identity.h"

namespace pendrel {

// A Slack workspace as far as it is known: its id, its display name, or both.
struct SlackWorkspace {
  std::optional<std::string> id;
  std::optional<std::string> name;

  friend bool operator==(const SlackWorkspace&, const SlackWorkspace&) = default;
};

// What one observation of Slack showed: the workspace id (web-client addresses
// only), the workspace name (desktop titles only), and the rule condition that
// would match the channel in view, if a channel is in view.
struct SlackTrackingContext {
  // A rule condition for one channel: a URL prefix of its web-client address,
  // or a window-title keyword of its desktop window.
  struct ChannelRule {
    enum class Kind { website, windowTitle };
    Kind kind;
    std::string text;

    static ChannelRule website(std::string text) { return {Kind::website, std::move(text)}; }
    static ChannelRule windowTitle(std::string text) { return {Kind::windowTitle, std::move(text)}; }
    friend bool operator==(const ChannelRule&, const ChannelRule&) = default;
  };

  // The desktop application whose window titles desktop() reads.
  static constexpr std::string_view desktopAppID = AppIdentity::slack;
  // The host at which the Slack web client serves its /client/ pages.
  static constexpr std::string_view webClientHost = "app.slack.com";

  std::optional<std::string> workspaceID;
  std::optional<std::string> desktopName;
  std::optional<ChannelRule> channelRule;

  SlackWorkspace workspace() const { return {workspaceID, desktopName}; }
  friend bool operator==(const SlackTrackingContext&, const SlackTrackingContext&) = default;

  // "channel - Workspace - Slack" desktop titles (unread decorations allowed):
  // the workspace name, and a window-title rule for channel views.
  static std::optional<SlackTrackingContext> desktop(std::string_view title);
  // https web-client addresses "/client/<workspace>[/<channel>...]": the
  // workspace id, and a website rule for channel views.
  static std::optional<SlackTrackingContext> browser(std::string_view address);
  // The title without unread counters and the unread marks around "Slack".
  static std::string ruleTitle(std::string_view title);
  // A workspace id typed by the user, in any letter case, or taken from a
  // pasted web-client address.
  static std::optional<std::string> workspaceIDFromInput(std::string_view input);
  // A workspace name typed by the user, trimmed and composed, when it is valid.
  static std::optional<std::string> workspaceName(std::string_view input);
};

// The Slack application's workspace menu.
namespace SlackWorkspaceMenu {
// The workspace names listed before the menu's separator (the first empty
// title), without invalid names and repeats that differ only in letter case.
// Nothing when there is no separator, it comes first, or no name is left.
std::optional<std::vector<std::string>> names(const std::vector<std::string>& titles);
}  // namespace SlackWorkspaceMenu

// One mapping of a Slack workspace, by id or by desktop name, to a client.
struct SlackWorkspaceClient {
  std::string id;
  std::optional<std::string> workspaceID;
  std::optional<std::string> desktopName;
  std::string client;

  friend bool operator==(const SlackWorkspaceClient&, const SlackWorkspaceClient&) = default;

  // {"id", "workspace_id", "desktop_name", "client"}; absent optionals are left out.
  JSON toJSON() const;
  // Accepts the optional members missing or null; nothing when "id" or
  // "client" is not a string or an optional member has another type.
  static std::optional<SlackWorkspaceClient> fromJSON(const JSON& json);

  // The mapping for an observed context: by exact workspace id when the
  // context has one; otherwise the only mapping whose desktop name equals the
  // context's without regard to case. Nothing when none or several fit.
  static std::optional<SlackWorkspaceClient> match(const SlackTrackingContext& context,
                                                   const std::vector<SlackWorkspaceClient>& mappings);
};

}  // namespace pendrel
