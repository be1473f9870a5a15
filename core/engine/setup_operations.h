// SetupOperations: the operations that set a ledger up, keep its shared records, and log manual time and expenses.
#pragma once

#include <string_view>
#include <vector>

#include "core/engine/ledger/database.h"
#include "core/engine/base/json.h"
#include "core/engine/operation.h"
#include "core/engine/ledger/store.h"

namespace pendrel::SetupOperations {

// The sixteen operations, first of the engine's lists, in table order.
const std::vector<EngineOperation>& all();

// Stores a time zone (default_timezone only while the ledger has none) and a
// currency code (fixed once money is recorded); returns the ledger path,
// currency and time zone.
JSON initLedger(const JSON& params, Database& db, const OperationContext& context);
// Creates or updates a project with its folder, repository and, for a new
// project, its human rate.
JSON saveProject(const JSON& params, Database& db, const OperationContext& context);
// Sets a client's colour or icon (the client wins over a project), or a project's colour.
JSON setAppearance(const JSON& params, Database& db, const OperationContext& context);
// Logs minutes of work on a project as a human entry labelled with the activity.
JSON logTime(const JSON& params, Database& db, const OperationContext& context);
// Records an expense of a project in cents, with its description as label.
JSON addExpense(const JSON& params, Database& db, const OperationContext& context);
// The plans with their total and the ledger currency.
JSON subscriptionListing(Database& db);
// Writes a manual entry "<command>:<32 hex digits>" of an existing project,
// dated by `at` in the ledger's zone or now; returns {"id"}.
JSON addManual(Database& db, std::string_view command, const std::string& project,
               const std::optional<std::string>& task, const std::optional<std::string>& at,
               Store::EntryFields fields);

}  // namespace pendrel::SetupOperations
