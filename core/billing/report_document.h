// The usage report: a period's time, agent usage, expenses and values per project, with the account summaries.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/engine/base/json.h"
#include "core/engine/entry_store.h"
#include "core/engine/ledger/database.h"

namespace pendrel::Reports {

// The usage report of the period's entries that pass every given filter
// (project and client matched exactly, task without regard to case; an
// empty text is a filter too): the bounds {"start", "end_exclusive",
// "timezone", "currency"}, then "totals" (timeAndUsage of all of them),
// "projects" (one object per project, named ones in code-point order, the
// entries without project last: "project", "client", "kind", then the
// summary of its entries), "api_prices_fetched_at", "billing", and
// "subscriptions" and "openrouter_account" (both null under any filter),
// and, without a task filter, "provider_usage" when a provider has cached
// usage. Folders' repositories are asked of the look-up. Throws the range
// errors of the entry store and the errors of every part; no partial document.
JSON report(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
            std::string_view period, const std::optional<std::string>& project,
            const std::optional<std::string>& client, const std::optional<std::string>& task,
            const EntryStore::RepoLookup& worktreeRepos = GitHub::worktreeRepos);

}  // namespace pendrel::Reports
