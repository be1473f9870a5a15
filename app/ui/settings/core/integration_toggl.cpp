// The Toggl Track card's values.
#include "app/ui/settings/core/integration_toggl.h"

namespace pendrel::TogglCardValues {

IntegrationCardState card(bool connected, const std::optional<std::string>& keychainMessage,
                          const std::optional<TogglAccount>& account) {
  return {
      .title = "Toggl Track",
      .icon = "timer",
      .connected = connected,
      .problem = keychainMessage,
      .account = connected ? std::optional(accountSummary(account)) : std::nullopt,
      .purpose = "Imports your Toggl time into Quillfen projects. Read-only: Quillfen never changes your Toggl data.",
  };
}

std::string accountSummary(const std::optional<TogglAccount>& account) {
  std::string summary;
  if (account) {
    for (const std::string* part : {&account->name, &account->email}) {
      if (part->empty()) continue;
      if (!summary.empty()) summary += " \u00b7 ";
      summary += *part;
    }
  }
  return summary.empty() ? "Connected" : summary;
}

WorkspaceRow workspaceRow(const std::optional<TogglAccount>& account) {
  if (!account) return {};
  if (account->workspaces.size() >= 2) {
    return {.kind = WorkspaceRow::Kind::picker,
            .selected = account->workspaceId.value_or(account->workspaces.front().id)};
  }
  if (const auto name = account->workspaceName()) return {.kind = WorkspaceRow::Kind::value, .name = *name};
  return {};
}

bool needsProjects(const std::optional<std::vector<TogglProject>>& loaded) { return !loaded; }

bool opensImport(const std::optional<std::vector<TogglProject>>& loaded, std::size_t ledgerProjects) {
  return loaded && !loaded->empty() && ledgerProjects > 0;
}

}  // namespace pendrel::TogglCardValues
