// EntryStore: the entries of a time range from every source, completed with projects, repositories and clients.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/ledger/database.h"
#include "core/engine/ledger/entry.h"
#include "core/engine/external/git.h"
#include "core/engine/base/json.h"

namespace pendrel::EntryStore {

// The "owner/repo" names of a folder's remotes; never fails.
using RepoLookup = std::function<std::vector<std::string>(const std::string& folder)>;

// A look-up that asks git once per folder, however many reads of one call
// (the period, its capped months, the snapshot's groups) meet the folder;
// its copies share what it has learnt.
RepoLookup cachedRepos();

// Calendar-day bounds in the ledger's time zone: the first day, the day after
// the last ("YYYY-MM-DD"), and the midnights that start them.
struct DayRange {
  std::string first;
  std::string endExclusive;
  std::int64_t since = 0;
  std::int64_t until = 0;
};

struct Scope {
  // {"start", "end_exclusive", "timezone", "currency"}.
  JSON bounds;
  std::vector<Entry> entries;
  // The midnights that start the first day and the day after the last.
  std::int64_t since = 0;
  std::int64_t until = 0;
};

// The entry of one entries row, keeping the row.
Entry record(const Row& row);
// The days from start to end (exclusive), or, when neither is given, the
// current week (from Monday) or month. Throws EngineError::invalid
// "Provide both start and end dates (end is exclusive)", "Period must be
// week or month", "End must be later than start", or the day parser's messages.
DayRange dayRange(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
                  std::string_view period);
// The bounds of dayRange with the entries of those days.
Scope scope(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
            std::string_view period, const RepoLookup& worktreeRepos = GitHub::worktreeRepos);
// Ledger rows with `at` in [since, until), closed project blocks and Toggl
// time overlapping it (clipped to it), by `at` and then id. Entries that only
// know their folder get the folder's project; agent runs get their
// repository and pull request when the ledger has routes; every entry gets
// its project's client and kind. The lookup runs once per distinct folder.
std::vector<Entry> entries(Database& db, std::int64_t since, std::int64_t until,
                           const RepoLookup& worktreeRepos = GitHub::worktreeRepos);

}  // namespace pendrel::EntryStore
