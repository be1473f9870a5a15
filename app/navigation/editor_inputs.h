// What the main window's editors are given from the shown snapshot, with the stand-ins when none is shown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/model/core/billing_records.h"
#include "app/model/core/snapshot.h"
#include "app/navigation/billing_scope.h"

namespace pendrel::EditorInputs {

// The choices every editor draws from the shown snapshot.
struct Choices {
  std::vector<std::string> clients;
  // The name of the user's own client.
  std::string selfClient;
  std::vector<Project> projects;
  std::string currency;
};

// The snapshot's; without one (or without its own client) "Me", empty lists and "EUR".
Choices choices(const Snapshot* shown);

// What the billing-terms editor of a client or a project starts from.
struct Billing {
  // A project's client, whose terms the project inherits.
  std::optional<std::string> client;
  BillingTerms existing;
  BillingTerms inherited;
  std::string currency;
};

Billing billing(BillingEditor::Scope scope, const std::string& name, const Snapshot* shown);

}  // namespace pendrel::EditorInputs
