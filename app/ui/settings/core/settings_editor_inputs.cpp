// The settings sheets' inputs.
#include "app/ui/settings/core/settings_editor_inputs.h"

#include <algorithm>

namespace pendrel::SettingsEditorInputs {

std::string currency(const Snapshot* shown) { return shown ? shown->currency : "EUR"; }

bool providerConnected(const Snapshot* shown, AIProvider provider) {
  if (!shown || !shown->providerUsage) return false;
  return std::any_of(shown->providerUsage->begin(), shown->providerUsage->end(),
                     [provider](const ProviderUsage::Account& account) { return account.provider == provider; });
}

bool openRouterConnected(bool modelConnected, const Snapshot* shown) {
  return modelConnected || (shown && shown->openrouterAccount);
}

std::vector<TogglProject> togglSources(const std::vector<TogglProject>& loaded,
                                       const std::optional<TogglAccount>& account) {
  const bool chosen = account && account->workspaceId;
  const std::int64_t workspace = chosen ? *account->workspaceId : 0;
  std::vector<TogglProject> out;
  std::copy_if(loaded.begin(), loaded.end(), std::back_inserter(out), [chosen, workspace](const TogglProject& project) {
    return !chosen || !project.workspaceId || *project.workspaceId == workspace;
  });
  return out;
}

}  // namespace pendrel::SettingsEditorInputs
