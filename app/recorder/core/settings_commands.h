// SettingsCommands: the tracking commands behind the Chrome profile, Slack workspace and detail settings.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pendrel::SettingsCommands {

// The words after "focus" for a rule change; each command answers with the
// tracking configuration that holds after it.

// "details", "--state", "on" or "off".
std::vector<std::string> keepDetails(bool on);

// "chrome-client", then "--client=" + client or "--clear", then "--" and the
// profile id, so that an id beginning with "-" still names a profile.
std::vector<std::string> chromeClient(const std::string& profileID, const std::optional<std::string>& client);

// "slack-client", "--client=" + client or "--clear", then "--id=",
// "--workspace=" and "--desktop-name=", each only when given, in this order.
// A value is one word whatever it holds.
std::vector<std::string> slackClient(const std::optional<std::string>& id, const std::optional<std::string>& workspace,
                                     const std::optional<std::string>& desktopName,
                                     const std::optional<std::string>& client);

// The whole command that deletes every kept detail: "focus", "delete-details", "--all".
std::vector<std::string> deleteDetails();

}  // namespace pendrel::SettingsCommands
