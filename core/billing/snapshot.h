// Dashboard snapshot: everything the desktop dashboard shows for one period, as one ordered document.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/base/json.h"
#include "core/engine/base/time_zones.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/entry.h"

namespace pendrel::Desktop {

// The period's document, keys in this order: "start", "end_exclusive",
// "timezone", "currency", "totals", with human time "daily_human_millis" and
// "unassigned_focus_millis", "activity" (agent groups, latest first),
// "clients", "self_client", "projects" (with "folder_sources" and, for a
// linked repository, "github_pull_requests"), "project_totals",
// "ever_imported", "subscriptions", "billing", "billing_terms",
// "toggl_account", "appearance", "openrouter_account", "provider_usage" (left
// out when no provider is cached), "api_prices_fetched_at", "models" (every
// priced usage model of the whole ledger). Each folder runs git at most once
// for its remotes and once for its HEAD. Throws the range errors of the entry
// scope, "Unknown time zone: <name>" and the ledger's errors; never a partial document.
JSON snapshot(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
              const std::string& period, bool includeHumanTime);

// The stored Toggl account parsed, or null when it is absent, empty or not JSON.
JSON togglAccount(Database& db);

// Human milliseconds per local day ("YYYY-MM-DD"): an entries row counts
// wholly on the day it starts; recorded blocks and Toggl time are split at
// local midnights.
std::map<std::string, std::int64_t> humanTimeByDay(const std::vector<Entry>& entries, const TimeZone& zone);

}  // namespace pendrel::Desktop
