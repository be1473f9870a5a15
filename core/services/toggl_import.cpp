// Toggl: the time import: v9 listing with window halving, the Reports API search with its cursors, and the one write.
#include <algorithm>
#include <array>
#include <set>

#include "core/engine/base/error.h"
#include "core/engine/base/json_repr.h"
#include "core/engine/base/ordered.h"
#include "core/engine/base/values.h"
#include "core/engine/entry_store.h"
#include "core/engine/ledger/store.h"
#include "core/services/toggl.h"

namespace pendrel::Toggl {
namespace {

constexpr std::int64_t maximumDays = 31;
// A window this short that still fills a whole list cannot be split further.
constexpr std::int64_t shortestWindow = 60000;
constexpr std::int64_t longestTimer = 2147483648;
constexpr std::int64_t pageSize = 100;

// Response header and the search body member it continues from, in this order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> cursorFields = {{
    {"x-next-id", "first_id"},
    {"x-next-row-number", "first_row_number"},
    {"x-next-timestamp", "first_timestamp"},
}};

using Interval = std::pair<std::int64_t, std::int64_t>;
using Intervals = std::vector<std::pair<std::int64_t, Interval>>;

// Accepts one completed entry of the source project that starts in [since, until).
class Collector {
 public:
  Collector(std::int64_t source, std::int64_t since, std::int64_t until)
      : source_(source), since_(since), until_(until) {}

  void handle(const JSON& entry) {
    const auto broken = [] { return EngineError::invalid("Toggl Track returned an invalid time entry."); };
    if (!entry.pairs()) throw broken();
    const JSON& project = entry["project_id"].isTruthy() ? entry["project_id"] : entry["pid"];
    if (!(project == JSON(source_))) return;
    if (entry["server_deleted_at"].isTruthy()) return;
    const JSON& duration = entry["duration"];
    const bool wholeDuration = duration.kind() == JSON::Kind::integer;
    if (wholeDuration && *duration.intValue() < 0) return;
    const std::optional<std::int64_t> started = Values::parseAt(entry["start"]);
    std::optional<std::int64_t> ended;
    if (entry["stop"].isNull()) {
      if (!started || !wholeDuration || *duration.intValue() >= longestTimer) throw broken();
      ended = *started + *duration.intValue() * 1000;
    } else {
      ended = Values::parseAt(entry["stop"]);
    }
    const JSON& id = entry["id"];
    if (id.kind() != JSON::Kind::integer || *id.intValue() < 1 || !started || !ended) throw broken();
    if (*ended < *started) throw broken();
    if (*started < since_ || *started >= until_ || *started >= *ended) return;
    upsert(intervals_, *id.intValue(), Interval{*started, *ended});
  }

  const Intervals& intervals() const { return intervals_; }

 private:
  std::int64_t source_;
  std::int64_t since_;
  std::int64_t until_;
  Intervals intervals_;
};

// The workspace of the source project, from the token's project list.
std::int64_t workspaceOf(std::string_view key, std::int64_t source) {
  const JSON rows = projects(key);
  for (const JSON& row : *rows.arrayValue()) {
    if (!(row["id"] == JSON(source))) continue;
    const JSON& workspace = row["workspace_id"];
    if (workspace.kind() == JSON::Kind::integer && *workspace.intValue() >= 1) return *workspace.intValue();
    break;
  }
  throw EngineError::invalid("Toggl Track could not find the workspace for this project.");
}

// The cursor of the next page from the response headers; empty on the last page.
std::vector<std::pair<std::string, std::int64_t>> cursorOf(const HTTP::Headers& headers) {
  std::vector<std::pair<std::string, std::int64_t>> found;
  for (const auto& [header, member] : cursorFields) {
    const auto value = headers.find(std::string(header));
    if (value == headers.end()) continue;
    const std::optional<std::int64_t> number = pythonInt(value->second);
    if (!number) throw EngineError::invalid("Toggl Track returned an invalid detailed report page cursor.");
    found.emplace_back(member, *number);
  }
  return found;
}

void visitRow(const JSON& row, std::int64_t source, std::int64_t account,
              const std::function<void(const JSON&)>& visit) {
  if (!row.pairs()) throw EngineError::invalid("Toggl Track returned an invalid detailed report row.");
  if (!(row["user_id"] == JSON(account)) || !(row["project_id"] == JSON(source))) return;
  const JSON::Array* entries = row["time_entries"].arrayValue();
  if (!entries || !std::all_of(entries->begin(), entries->end(), [](const JSON& entry) { return entry.pairs(); })) {
    throw EngineError::invalid("Toggl Track returned invalid detailed report entries.");
  }
  for (const JSON& entry : *entries) visit(setting(setting(entry, "project_id", source), "duration", entry["seconds"]));
}

}  // namespace

std::vector<JSON> history(std::string_view key, std::int64_t start, std::int64_t end) {
  const JSON list = fetch(key, "/me/time_entries", {{"start_date", utcStamp(start)}, {"end_date", utcStamp(end)}});
  const JSON::Array* entries = list.arrayValue();
  if (!entries) throw EngineError::invalid("Toggl Track returned an invalid time entry list.");
  if (entries->size() < entryLimit) return *entries;
  if (end - start <= shortestWindow) {
    throw EngineError::invalid("Toggl Track returned too many entries in one minute to safely import.");
  }
  const std::int64_t mid = floorDiv(start + end, 2);
  std::vector<JSON> result = history(key, start, mid);
  std::vector<JSON> later = history(key, mid, end);
  result.insert(result.end(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
  return result;
}

void reportHistory(std::string_view key, std::int64_t source, std::int64_t account, const Day& first, const Day& last,
                   const std::function<void(const JSON&)>& visit) {
  const std::string url =
      std::string(reportsURL) + "/workspace/" + std::to_string(workspaceOf(key, source)) + "/search/time_entries";
  JSON body = JSON::object({{"start_date", first.adding(-2).iso()},
                            {"end_date", last.adding(1).iso()},
                            {"user_ids", JSON::array({account})},
                            {"project_ids", JSON::array({source})},
                            {"grouped", false},
                            {"hide_amounts", true},
                            {"page_size", pageSize}});
  std::set<std::string> seen;
  for (;;) {
    const auto [page, headers] = requestJSON(key, url, body);
    const JSON::Array* rows = page.arrayValue();
    if (!rows) throw EngineError::invalid("Toggl Track returned an invalid detailed report.");
    for (const JSON& row : *rows) visitRow(row, source, account, visit);

    const auto cursor = cursorOf(headers);
    if (cursor.empty()) return;
    std::string text;
    for (const auto& [member, value] : cursor) text += (text.empty() ? "" : "&") + member + "=" + std::to_string(value);
    if (!seen.insert(text).second) throw EngineError::invalid("Toggl Track returned a repeated detailed report page cursor.");

    JSON::Object next;
    for (const auto& pair : *body.pairs()) {
      const bool isCursor = std::any_of(cursorFields.begin(), cursorFields.end(),
                                        [&](const auto& field) { return pair.first == field.second; });
      if (!isCursor) next.push_back(pair);
    }
    for (const auto& [member, value] : cursor) next.emplace_back(member, value);
    body = JSON(std::move(next));
  }
}

JSON importTime(Database& db, std::string_view key, std::int64_t source, const std::string& project,
                const std::string& start, const std::string& end) {
  Store::project(db, project);
  const EntryStore::DayRange range = EntryStore::dayRange(db, start, end, "week");
  const Day first = Day::parse(range.first);
  const Day last = Day::parse(range.endExclusive);
  if (last.ordinal() - first.ordinal() > maximumDays) throw EngineError::invalid("Choose a Toggl date range of at most 31 days.");
  if (source < 1) throw EngineError::invalid("Choose a Toggl Track project.");
  const JSON me = fetch(key, "/me", {{"with_related_data", "false"}});
  const JSON& id = me["id"];
  if (id.kind() != JSON::Kind::integer || *id.intValue() < 1) throw EngineError::invalid("Toggl Track returned an invalid account.");
  const std::int64_t account = *id.intValue();

  Collector collector(source, range.since, range.until);
  std::optional<std::vector<JSON>> entries;
  try {
    entries = history(key, range.since, range.until);
  } catch (const HistoryDateLimit&) {
    reportHistory(key, source, account, first, last, [&](const JSON& entry) { collector.handle(entry); });
  }
  if (entries) {
    for (const JSON& entry : *entries) collector.handle(entry);
  }

  // The write lock only now, after the last request.
  db.beginImmediate();
  db.execute("DELETE FROM toggl_time WHERE account = ? AND toggl_project = ? AND started_at >= ? AND started_at < ?",
             {account, source, range.since, range.until});
  for (const auto& [entry, interval] : collector.intervals()) {
    db.execute("INSERT OR REPLACE INTO toggl_time VALUES (?, ?, ?, ?, ?, ?)",
               {entry, account, source, project, interval.first, interval.second});
  }
  return JSON::object({{"entries", static_cast<std::int64_t>(collector.intervals().size())}});
}

}  // namespace pendrel::Toggl
