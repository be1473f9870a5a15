// Editor inputs from the shown snapshot: a project inherits its client's billing terms, a client nothing.
#include "app/navigation/editor_inputs.h"

#include <algorithm>

namespace pendrel::EditorInputs {

namespace {

constexpr const char* noSnapshotCurrency = "EUR";

BillingTerms orEmpty(const std::optional<BillingTerms>& terms) { return terms ? *terms : BillingTerms::empty; }

}  // namespace

Choices choices(const Snapshot* shown) {
  if (!shown) return {{}, "Me", {}, noSnapshotCurrency};
  return {shown->clients, shown->selfClient.value_or("Me"), shown->projects, shown->currency};
}

Billing billing(BillingEditor::Scope scope, const std::string& name, const Snapshot* shown) {
  Billing out{std::nullopt, BillingTerms::empty, BillingTerms::empty, shown ? shown->currency : noSnapshotCurrency};
  if (!shown) return out;
  if (scope == BillingEditor::Scope::project) {
    const auto found = std::find_if(shown->projects.begin(), shown->projects.end(),
                                    [&name](const Project& project) { return project.name == name; });
    if (found != shown->projects.end()) out.client = found->client;
  }
  if (!shown->billingTerms) return out;
  const BillingTermsListing& listing = *shown->billingTerms;
  out.existing = orEmpty(scope == BillingEditor::Scope::client ? listing.client(name) : listing.project(name));
  if (out.client) out.inherited = orEmpty(listing.client(*out.client));
  return out;
}

}  // namespace pendrel::EditorInputs
