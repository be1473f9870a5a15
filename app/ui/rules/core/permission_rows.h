// PermissionRows: the permissions panel's rows and messages, worked out from what the system answered.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/recorder/core/chrome_tabs.h"

namespace pendrel::PermissionRows {

// What the panel knows of the system at one moment.
struct State {
  // Nothing when window titles can be read, else why not.
  std::optional<std::string> titlesUnavailable = std::nullopt;
  // The last Chrome automation check's answer; nothing where automation can never be allowed, which hides the row.
  std::optional<ChromeTabs::Access> chromeAccess = std::nullopt;
  bool checkingChrome = false;
  bool loginEnabled = false;
};

enum class Action { none, allowChrome, toggleLogin };

struct Row {
  // "window-titles", "chrome" or "login": names the row's widgets.
  std::string name;
  std::string symbol;
  std::string title;
  std::string detail;
  // Drawn with the green check.
  bool ok = false;
  Action action = Action::none;
  std::string actionTitle = {};
  bool actionEnabled = true;

  friend bool operator==(const Row&, const Row&) = default;
};

// The rows in order: window titles, Chrome (when it has an answer), login.
// Window titles cannot be granted here: with none readable, the row says
// why and offers nothing.
std::vector<Row> rows(const State& state);

// The message line's texts.
inline constexpr std::string_view chromeNotRunning = "Open Google Chrome, then choose Allow again.";
inline constexpr std::string_view chromeRefused =
    "Allow Google Chrome for Quillfen in System Settings \u2192 Privacy & Security \u2192 Automation.";
// The failed login item change, followed by the system's message.
std::string loginFailure(std::string_view systemMessage);

}  // namespace pendrel::PermissionRows
