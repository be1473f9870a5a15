// What the settings window's editor sheets start from, read from the shown snapshot and the model's state.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/model/core/integration_records.h"
#include "app/model/core/snapshot.h"
#include "app/model/core/provider_usage_account.h"
#include "core/billing/provider_usage.h"

namespace pendrel::SettingsEditorInputs {

// The snapshot's currency; "EUR" while none is shown.
std::string currency(const Snapshot* shown);

// Whether the snapshot's provider usage holds an account of the provider.
bool providerConnected(const Snapshot* shown, AIProvider provider);

// The model's own answer when it has one, else whether the snapshot carries an account.
bool openRouterConnected(bool modelConnected, const Snapshot* shown);

// The loaded Toggl projects, in order, that the account's workspace offers:
// all of them without a chosen workspace, else those of that workspace and
// those without one. Archived projects stay.
std::vector<TogglProject> togglSources(const std::vector<TogglProject>& loaded,
                                       const std::optional<TogglAccount>& account);

}  // namespace pendrel::SettingsEditorInputs
