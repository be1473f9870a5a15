// The AI provider cards' values: the OpenRouter card's frame and account line, each other provider's frame, and
// which cards list their keys for routing to projects.
#pragma once

#include <optional>
#include <string>

#include "app/model/core/snapshot.h"
#include "app/ui/kit/core/date_texts.h"
#include "app/ui/settings/core/integration_badge.h"
#include "core/billing/provider_usage.h"

namespace pendrel::ProviderCardValues {

inline const std::vector<std::string> openRouterSteps = {
    "Create a management key with activity and API-key listing access.",
    "Paste it here. Quillfen checks it by syncing your last 30 days before saving it to the keyring.",
};
// Where management keys are made; the only address the card opens.
inline constexpr const char* openRouterKeysAddress = "https://openrouter.ai/settings/management-keys";
inline constexpr const char* workspaceCaption =
    "Project assignment uses keys from the management key\u2019s workspace. For an organization key, this is the "
    "default workspace.";

// The first usage account of the provider in the snapshot; nothing without one.
const ProviderUsage::Account* usageAccount(const Snapshot& snapshot, AIProvider provider);

// Connected by a synced account or by a stored key alone ("Connected").
IntegrationCardState openRouterCard(const Snapshot& snapshot, bool keyStored, const std::optional<std::string>& message,
                                    const DateTexts& dates);
// "Last synced " and the abbreviated date and short time, then, for an
// account with a period start, " · " and the US dollar spend (locale form,
// "—" when not a number) and " spent this period".
std::string openRouterAccountText(const OpenRouterAccount& account, const DateTexts& dates);

// Connected only while the snapshot has the provider's usage account.
IntegrationCardState providerCard(const Snapshot& snapshot, AIProvider provider,
                                  const std::optional<std::string>& message, const DateTexts& dates);
// A connected provider card lists its keys only when they can go to projects.
bool listsKeyRoutes(AIProvider provider);

}  // namespace pendrel::ProviderCardValues
