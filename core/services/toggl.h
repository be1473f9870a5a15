// Toggl: the client for Toggl Track: authenticated requests, the account and its projects, the stored connection, and the time import.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/engine/base/day.h"
#include "core/engine/base/json.h"
#include "core/engine/external/http.h"
#include "core/engine/ledger/database.h"

// Every failure is EngineError::invalid with a fixed text that never holds
// the token; the token itself is never written to the ledger.
namespace pendrel::Toggl {

inline constexpr std::string_view baseURL = "https://api.track.toggl.com/api/v9";
inline constexpr std::string_view reportsURL = "https://api.track.toggl.com/reports/api/v3";
// The largest response body accepted, in bytes.
inline constexpr std::size_t limit = 8388608;
// A time-entry list of this size may have been cut short.
inline constexpr std::size_t entryLimit = 1000;
inline constexpr double timeout = 12;
inline constexpr std::string_view settingKey = "toggl_account";

// The v9 listing refused its start date as too early; the import then asks
// the Reports API. Never reaches a user.
struct HistoryDateLimit {};

using Query = std::vector<std::pair<std::string, std::string>>;

// One request with the token (trimmed, then checked before any traffic):
// a POST of the payload's one-line ASCII text, or a GET. Returns the parsed
// body and the response headers (names lower-cased). Throws
// HistoryDateLimit for a refused start date of the v9 listing.
std::pair<JSON, HTTP::Headers> requestJSON(std::string_view key, const std::string& url,
                                           const std::optional<JSON>& payload = std::nullopt);
// GET of baseURL + path (+ "?" + the query when it has pairs); the body.
JSON fetch(std::string_view key, std::string_view path, const Query& query = {});
// {"name", "email", "default_workspace_id", "workspaces"} of the token's account.
JSON account(std::string_view key);
// The projects the token can read: {"id", "name", "archived", "workspace_id"},
// unarchived first, then by case-folded name, then by id.
JSON projects(std::string_view key);
// Reads the account, chooses its workspace (the given one or the default
// when the account has it, else the first) and stores the account.
JSON link(Database& db, std::string_view key, std::optional<std::int64_t> workspace);
// The stored account, or nothing when none is stored or it is not JSON.
std::optional<JSON> linked(Database& db);
// Stores another of the stored account's workspaces as the chosen one, without traffic.
JSON chooseWorkspace(Database& db, std::int64_t workspace);
// Forgets the account; imported time stays.
void unlink(Database& db);

// "2024-05-01T22:00:00.000+00:00" for Unix milliseconds, also before 1970.
std::string utcStamp(std::int64_t millis);
// A base-10 integer text as Python's int() reads it (sign, single inner
// underscores, white space around), within ±9223372036854775807.
std::optional<std::int64_t> pythonInt(std::string_view text);

// Replaces the (account, source) rows of the range's days with the completed
// entries Toggl Track has for them, attributed to the local project.
// Reads first and writes last: the immediate transaction it opens is left
// for the caller to commit. Returns {"entries": n}.
JSON importTime(Database& db, std::string_view key, std::int64_t source, const std::string& project,
                const std::string& start, const std::string& end);
// The v9 entries of [start, end] (Unix milliseconds), halving windows that
// reach entryLimit. Throws HistoryDateLimit.
std::vector<JSON> history(std::string_view key, std::int64_t start, std::int64_t end);
// Hands each entry of the project's Reports API search for the account and
// the days [first, last) to `visit`, page by page.
void reportHistory(std::string_view key, std::int64_t source, std::int64_t account, const Day& first, const Day& last,
                   const std::function<void(const JSON&)>& visit);

}  // namespace pendrel::Toggl
