// Entry export: a period's entries and invoice lines as CSV text for spreadsheets, with quoting and the formula guard.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/engine/entry_store.h"
#include "core/engine/ledger/database.h"

namespace pendrel::Desktop {

// The 28 columns of the header record, in order.
inline constexpr std::array<std::string_view, 28> exportFields{
    "date",          "client",         "project",      "project_kind",       "task",
    "type",          "activity",       "provider",     "model",              "hours",
    "runtime_method", "uncached_input_tokens", "cached_input_tokens", "cache_write_tokens", "output_tokens",
    "currency",      "actual_expense", "estimated_token_cost", "reimbursable", "time_source",
    "tag",           "github_repo",    "github_pr",    "openrouter_model",   "api_equivalent_usd",
    "bill_rate",     "bill_markup",    "bill_amount"};

// The activity labels of invoice rows by the summary's item names; any
// other item (the cap among them) is the monthly cap.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 3> invoiceItems{
    {{"you", "Your time"}, {"agent_time", "Agent time"}, {"agent_usage", "Agent usage"}}};
inline constexpr std::string_view capItem = "Monthly cap on agents";

// One CSV record ending in CR LF: a field holding a comma, a double quote,
// CR or LF is quoted with inner quotes doubled; a lone empty field is
// written as "" so that the record is not an empty line.
std::string csvRow(const std::vector<std::string>& fields);

// Free text a spreadsheet cannot take for a formula: an apostrophe goes in
// front when the first character after leading white space (and U+001C to
// U+001F) is "=", "+", "-" or "@", or when the very first is a tab, LF or
// CR. Absent gives the empty text.
std::string spreadsheetText(const std::optional<std::string>& value);

// The header, one record per entry of the period that passes the filters
// (exact equality; an absent value never matches), then one invoice record
// per billed line of the same entries' billing summary and one per client
// cap reduction. Every free-text field, the runtime method included, goes
// through the formula guard. Throws the range errors, "Unknown time zone:
// <name>" and the ledger's errors; never a partial text.
std::string exportCSV(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
                      std::string_view period, const std::optional<std::string>& project,
                      const std::optional<std::string>& client,
                      const EntryStore::RepoLookup& worktreeRepos = EntryStore::cachedRepos());

}  // namespace pendrel::Desktop
