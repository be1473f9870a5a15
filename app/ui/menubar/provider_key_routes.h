// ProviderKeyRoutes: the collapsible list of a provider account's API keys, each with the button that routes it to a project.
#pragma once

#include <functional>

#include "app/model/core/provider_usage_account.h"

class QWidget;

namespace pendrel {

// Titled "Assign API keys to projects (<count>)" and closed at first; each
// key shows its name and, when routed, its project and client, and its
// button ("Edit…" when routed, else "Assign…") calls `edit` with the key.
QWidget* providerKeyRoutes(const ProviderUsage::Account& account,
                           std::function<void(const ProviderUsage::Line&)> edit, QWidget* parent = nullptr);

}  // namespace pendrel
