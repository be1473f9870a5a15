// The AI provider cards' values.
#include "app/ui/settings/core/integration_providers.h"

#include "app/model/core/display_format.h"
#include "app/model/core/provider_texts.h"

namespace pendrel::ProviderCardValues {

namespace {

std::string lastSynced(double fetchedAt, const DateTexts& dates) {
  return "Last synced " + dates.abbreviatedDateTime(fetchedAt * 1000);
}

}  // namespace

const ProviderUsage::Account* usageAccount(const Snapshot& snapshot, AIProvider provider) {
  if (!snapshot.providerUsage) return nullptr;
  for (const ProviderUsage::Account& account : *snapshot.providerUsage) {
    if (account.provider == provider) return &account;
  }
  return nullptr;
}

IntegrationCardState openRouterCard(const Snapshot& snapshot, bool keyStored, const std::optional<std::string>& message,
                                    const DateTexts& dates) {
  std::optional<std::string> account;
  if (snapshot.openrouterAccount) {
    account = openRouterAccountText(*snapshot.openrouterAccount, dates);
  } else if (keyStored) {
    account = "Connected";
  }
  return {
      .title = "OpenRouter",
      .icon = "point.3.connected.trianglepath.dotted",
      .connected = snapshot.openrouterAccount.has_value() || keyStored,
      .problem = message,
      .account = std::move(account),
      .purpose = "Reads your OpenRouter spend, requests and tokens by model, so Overview shows real API spend next "
                 "to estimates.",
  };
}

std::string openRouterAccountText(const OpenRouterAccount& account, const DateTexts& dates) {
  std::string text = lastSynced(account.fetchedAt, dates);
  if (account.start) text += " \u00b7 " + costText(account.totals.spendUsd, "USD", dates.locale()) + " spent this period";
  return text;
}

IntegrationCardState providerCard(const Snapshot& snapshot, AIProvider provider,
                                  const std::optional<std::string>& message, const DateTexts& dates) {
  const ProviderUsage::Account* account = usageAccount(snapshot, provider);
  return {
      .title = std::string(name(provider)),
      .icon = "chart.bar",
      .connected = account != nullptr,
      .problem = message,
      .account = account ? std::optional(lastSynced(account->fetchedAt, dates)) : std::nullopt,
      .purpose = std::string(usageDescription(provider)),
  };
}

bool listsKeyRoutes(AIProvider provider) { return supportsProjects(provider); }

}  // namespace pendrel::ProviderCardValues
