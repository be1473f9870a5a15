// The Toggl Track card's values: its frame, the account summary, the workspace row and when "Import time…" opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/integration_records.h"
#include "app/ui/settings/core/integration_badge.h"

namespace pendrel::TogglCardValues {

// Set-up steps while no token is linked; the first ends with the link to the profile page.
inline const std::vector<std::string> steps = {
    "Copy your API token from your Toggl Track profile.",
    "Paste it here. Quillfen checks it with Toggl before saving it to the keyring.",
    "Pick the workspace to import from, if you have more than one.",
};
// Where the token is copied from; the only address the card opens.
inline constexpr const char* profileAddress = "https://track.toggl.com/profile";

// The frame: the account line only while connected.
IntegrationCardState card(bool connected, const std::optional<std::string>& keychainMessage,
                          const std::optional<TogglAccount>& account);

// The account's name and email, each only when not empty, joined by " · ";
// "Connected" when neither is left (also without an account).
std::string accountSummary(const std::optional<TogglAccount>& account);

// The row above the buttons: a picker for two or more workspaces (showing
// the chosen one, else the first), the chosen workspace's name for fewer,
// or nothing.
struct WorkspaceRow {
  enum class Kind { none, value, picker };
  Kind kind = Kind::none;
  // The value's workspace name.
  std::string name{};
  // The picker's shown workspace id.
  std::int64_t selected = 0;

  friend bool operator==(const WorkspaceRow&, const WorkspaceRow&) = default;
};
WorkspaceRow workspaceRow(const std::optional<TogglAccount>& account);

// "Import time…" loads the Toggl projects only while none are loaded.
bool needsProjects(const std::optional<std::vector<TogglProject>>& loaded);
// Once loaded, it opens the import sheet only when there is something to
// import from and a ledger project to import into.
bool opensImport(const std::optional<std::vector<TogglProject>>& loaded, std::size_t ledgerProjects);

}  // namespace pendrel::TogglCardValues
