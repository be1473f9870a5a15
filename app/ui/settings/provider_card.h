// OpenRouterCard and ProviderCard: the AI provider usage cards, connected by a synced account (or, for OpenRouter,
// a stored key), with their key routes, refresh and manage buttons, or the way to connect.
#pragma once

#include <functional>
#include <string>

#include "app/ui/settings/integrations_parts.h"
#include "core/billing/provider_usage.h"

namespace pendrel {

class LedgerModel;
namespace ProviderUsage {
struct Line;
}

// What the provider cards ask the window for.
struct ProviderCardRequests {
  std::function<void()> manageOpenRouter;
  std::function<void(AIProvider provider)> manageProvider;
  std::function<void(AIProvider provider, ProviderUsage::Line line)> assignProviderKey;
  std::function<void(const std::string& address)> open;
};

// Both cards follow the snapshot and the model's messages and are disabled
// as a whole while the model is busy.
class OpenRouterCard : public RebuiltIntegrationCard {
  Q_OBJECT

 public:
  OpenRouterCard(LedgerModel& model, ProviderCardRequests requests, QWidget* parent = nullptr);

 private:
  void redraw();

  LedgerModel& model_;
  ProviderCardRequests requests_;
};

class ProviderCard : public RebuiltIntegrationCard {
  Q_OBJECT

 public:
  ProviderCard(LedgerModel& model, AIProvider provider, ProviderCardRequests requests, QWidget* parent = nullptr);

  AIProvider provider() const { return provider_; }

 private:
  void redraw();

  LedgerModel& model_;
  AIProvider provider_;
  ProviderCardRequests requests_;
};

}  // namespace pendrel
