// The billing summary: the bill of a period per client and project, with caps, totals and the two flags.
#pragma once

#include <optional>
#include <vector>

#include "core/billing/quotes.h"
#include "core/billing/spans.h"
#include "core/engine/base/json.h"
#include "core/engine/entry_store.h"
#include "core/engine/external/catalog.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/entry.h"

namespace pendrel::Billing {

// The bill of the period's entries: {"currency", "usd_exchange_rate",
// "needs_exchange_rate", "missing_human_rate", "clients", "total"}, clients
// and their projects in code-point order (no client first). Each line's
// amount is rounded once, half away from zero; subtotals and totals are
// exact sums of rounded amounts; a client's cap reduction is summed
// unrounded and rounded once. Capped months are read whole through the
// repository look-up, except a month inside `whole` when the entries are all
// of it. The entries are priced through `quotes` when given (quotes the
// caller shares with the rest of its document). Throws the ledger's errors;
// never a partial document.
JSON summary(Database& db, const std::vector<Entry>& entries, const Catalog& catalog,
             const EntryStore::RepoLookup& worktreeRepos = GitHub::worktreeRepos,
             const std::optional<Span>& whole = std::nullopt, Reports::Quotes* quotes = nullptr);

}  // namespace pendrel::Billing
