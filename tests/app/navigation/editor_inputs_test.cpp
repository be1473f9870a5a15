// Editor inputs: the snapshot's choices or their stand-ins, and the billing editor's own and inherited terms.
#include "app/navigation/editor_inputs.h"

#include <gtest/gtest.h>

namespace pendrel::EditorInputs {
namespace {

BillingTerms terms(std::string name, std::string rate) { return {.name = std::move(name), .humanRate = std::move(rate)}; }

Snapshot ledger() {
  Snapshot shown;
  shown.currency = "CHF";
  shown.clients = {"Acme", "Solo"};
  shown.selfClient = "Solo";
  shown.projects = {{.name = "Site", .client = "Acme", .kind = "billable"},
                    {.name = "Site", .client = "Other", .kind = "billable"},
                    {.name = "Notes", .kind = "personal"},
                    {.name = "Bare", .client = "Bare Co", .kind = "billable"}};
  shown.billingTerms = BillingTermsListing{{terms("Acme", "90")}, {terms("Site", "120"), terms("Notes", "10")}, {}};
  return shown;
}

TEST(EditorInputs, ChoicesFromTheSnapshotOrStandIns) {
  const Choices none = choices(nullptr);
  EXPECT_TRUE(none.clients.empty());
  EXPECT_TRUE(none.projects.empty());
  EXPECT_EQ(none.selfClient, "Me");
  EXPECT_EQ(none.currency, "EUR");

  Snapshot shown = ledger();
  const Choices some = choices(&shown);
  EXPECT_EQ(some.clients, shown.clients);
  EXPECT_EQ(some.projects.size(), 4u);
  EXPECT_EQ(some.selfClient, "Solo");
  EXPECT_EQ(some.currency, "CHF");
  shown.selfClient.reset();
  EXPECT_EQ(choices(&shown).selfClient, "Me");
}

TEST(EditorInputs, BillingTerms) {
  const Snapshot shown = ledger();
  Snapshot unlisted = ledger();
  unlisted.billingTerms.reset();
  using Scope = BillingEditor::Scope;
  const struct {
    const char* label;
    Scope scope;
    std::string name;
    const Snapshot* shown;
    std::optional<std::string> client;
    std::optional<std::string> existingRate;
    std::optional<std::string> inheritedRate;
    std::string currency;
  } cases[] = {
      {"project inherits its first match's client", Scope::project, "Site", &shown, "Acme", "120", "90", "CHF"},
      {"project without a client", Scope::project, "Notes", &shown, std::nullopt, "10", std::nullopt, "CHF"},
      {"client without listed terms", Scope::project, "Bare", &shown, "Bare Co", std::nullopt, std::nullopt, "CHF"},
      {"unknown project", Scope::project, "Gone", &shown, std::nullopt, std::nullopt, std::nullopt, "CHF"},
      {"a client inherits nothing", Scope::client, "Acme", &shown, std::nullopt, "90", std::nullopt, "CHF"},
      {"no listing", Scope::project, "Site", &unlisted, "Acme", std::nullopt, std::nullopt, "CHF"},
      {"no snapshot", Scope::project, "Site", nullptr, std::nullopt, std::nullopt, std::nullopt, "EUR"},
  };
  for (const auto& test : cases) {
    const Billing billed = billing(test.scope, test.name, test.shown);
    EXPECT_EQ(billed.client, test.client) << test.label;
    EXPECT_EQ(billed.existing.humanRate, test.existingRate) << test.label;
    EXPECT_EQ(billed.inherited.humanRate, test.inheritedRate) << test.label;
    EXPECT_EQ(billed.currency, test.currency) << test.label;
  }
}

}  // namespace
}  // namespace pendrel::EditorInputs
