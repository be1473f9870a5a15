// SettingsSheet: the editor sheets the settings window presents, one at a time, told apart by their id.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "app/model/core/billing_records.h"
#include "app/model/core/provider_usage_account.h"
#include "app/navigation/billing_scope.h"
#include "core/billing/provider_usage.h"

namespace pendrel {

struct SettingsSheet {
  struct Price {
    ModelPrice price;
  };
  // Without a plan: a new one.
  struct Plan {
    std::optional<Subscription> plan;
  };
  struct ProviderCredential {
    AIProvider provider;
  };
  struct ProviderKey {
    AIProvider provider;
    ProviderUsage::Line line;
  };
  struct Billing {
    BillingEditor::Scope scope;
    // The client's or the project's name.
    std::string name;
  };
  struct OpenRouter {};
  struct TogglKey {};
  struct TogglImport {};
  struct AgentSetup {};

  std::variant<Price, Plan, ProviderCredential, ProviderKey, Billing, OpenRouter, TogglKey, TogglImport, AgentSetup>
      value;

  // A shown sheet is replaced only by one of another id: the price, plan and
  // billing ids do not depend on what they edit.
  std::string id() const;
};

}  // namespace pendrel
