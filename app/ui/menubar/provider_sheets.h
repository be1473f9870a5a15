// The sheets that connect an AI provider's credential and route one of its API keys to a project.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/provider_usage_account.h"
#include "app/ui/editors/credential_sheets.h"

class QWidget;

namespace pendrel {

class CompactSheet;
class LedgerModel;
struct Project;

// The chosen project (nothing unassigns) and, for Higgsfield, the trimmed name in Pendrel.
using ProviderKeySave = std::function<void(std::optional<std::string> project, std::optional<std::string> alias)>;

// Connects, replaces ("Update key") or, while connected, disconnects the
// provider's credential. The fields start empty: a stored credential is
// never shown. Like every sheet here it only hands back: its owner closes it
// and calls the model; the hand-back buttons wait while the model is busy.
CompactSheet* providerCredentialEditor(LedgerModel& model, AIProvider provider, bool connected, CredentialSave save,
                                       QWidget* parent = nullptr);

// Routes the key to one of the projects, or to none, starting from its
// current project; for Higgsfield also names it.
CompactSheet* providerKeyEditor(LedgerModel& model, AIProvider provider, const ProviderUsage::Line& key,
                                const std::vector<Project>& projects, ProviderKeySave save, QWidget* parent = nullptr);

}  // namespace pendrel
