// Focus timeline rows from the ledger's blocks and Toggl time, their order, and the week document.
#include "core/tracking/timeline.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <vector>

#include "core/engine/settings.h"
#include "core/engine/values.h"
#include "core/tracking/timeline_days.h"
#include "core/tracking/toggl_intervals.h"

namespace pendrel::Focus {
namespace {

const char* const recordedBlocks =
    "SELECT id, app_id, app_name, max(started_at, ?) AS started_at, min(ended_at, ?) AS ended_at, closed, "
    "project, ignored, keyword, tag, CASE WHEN ignored THEN NULL WHEN project IS NOT NULL THEN projects.client "
    "ELSE focus_clients.client END AS client, focus_github.repo AS github_repo, focus_github.number AS github_pr, "
    "focus_context.slack_workspace_id, focus_context.slack_workspace, focus_context.chrome_profile_id, "
    "(SELECT title FROM focus_details WHERE focus_details.block_id = focus_blocks.id AND title != '' "
    "ORDER BY millis DESC, title LIMIT 1) AS main_title, "
    "(SELECT address FROM focus_details WHERE focus_details.block_id = focus_blocks.id AND address != '' "
    "ORDER BY millis DESC, address LIMIT 1) AS main_address "
    "FROM focus_blocks LEFT JOIN focus_matches ON focus_matches.block_id = focus_blocks.id "
    "LEFT JOIN focus_github ON focus_github.block_id = focus_blocks.id "
    "LEFT JOIN focus_clients ON focus_clients.block_id = focus_blocks.id "
    "LEFT JOIN focus_context ON focus_context.block_id = focus_blocks.id "
    "LEFT JOIN projects ON projects.name = focus_blocks.project "
    "WHERE ended_at > ? AND started_at < ?";

constexpr std::int64_t daysPerWeek = 7;

// A stored 0/1 flag as a boolean: true exactly for the integer 1.
JSON flag(const JSON& stored) { return JSON(stored.kind() == JSON::Kind::integer && stored.intValue() == 1); }

// The row's columns in result order with the flags as booleans, then the
// time source; built at its final size, since a week holds thousands.
JSON recordedRow(const Row& row) {
  JSON::Object pairs;
  pairs.reserve(row.values.size() + 1);
  for (std::size_t i = 0; i < row.values.size(); ++i) {
    const std::string& column = (*row.columns)[i];
    JSON value = row.values[i].json();
    pairs.emplace_back(column, column == "closed" || column == "ignored" ? flag(value) : std::move(value));
  }
  pairs.emplace_back("time_source", "automatic");
  return JSON(std::move(pairs));
}

JSON togglRow(const Row& row) {
  JSON object = row.object();
  object.set("app_id", nullptr);
  object.set("app_name", "Toggl Track");
  object.set("closed", true);
  object.set("ignored", false);
  for (const char* key : {"keyword", "tag", "github_repo", "github_pr", "slack_workspace_id", "slack_workspace",
                          "chrome_profile_id", "main_title", "main_address"}) {
    object.set(key, nullptr);
  }
  object.set("time_source", "toggl");
  return object;
}

// Hands each row with an integer interval to every day it overlaps, limited
// to that day (the keys keep their places), in the rows' order.
std::vector<JSON::Array> splitIntoDays(JSON rows, const std::vector<std::int64_t>& bounds) {
  std::vector<JSON::Array> days(bounds.size() - 1);
  for (JSON& row : *rows.mutableArray()) {
    const auto startedAt = row["started_at"].intValue();
    const auto endedAt = row["ended_at"].intValue();
    if (!startedAt || !endedAt) continue;
    std::vector<std::size_t> overlapped;
    for (std::size_t d = 0; d < days.size(); ++d) {
      if (*startedAt < bounds[d + 1] && *endedAt > bounds[d]) overlapped.push_back(d);
    }
    for (std::size_t i = 0; i < overlapped.size(); ++i) {
      const std::size_t d = overlapped[i];
      // Most rows lie within one day: the last day takes the row itself.
      JSON piece = i + 1 == overlapped.size() ? std::move(row) : row;
      piece.set("started_at", std::max(*startedAt, bounds[d]));
      piece.set("ended_at", std::min(*endedAt, bounds[d + 1]));
      days[d].push_back(std::move(piece));
    }
  }
  return days;
}

}  // namespace

JSON timelineBlocks(Database& db, std::int64_t since, std::int64_t until) {
  JSON::Array rows;
  for (const Row& row : db.query(recordedBlocks, {since, until, since, until})) rows.push_back(recordedRow(row));
  for (const Row& row : togglIntervals(db, since, until)) rows.push_back(togglRow(row));
  return sortedNewestFirst(JSON(std::move(rows)));
}

JSON sortedNewestFirst(JSON rows) {
  JSON::Array* items = rows.mutableArray();
  if (!items) return rows;
  struct Key {
    std::int64_t startedAt;
    std::string_view id;
  };
  std::vector<Key> keys;
  keys.reserve(items->size());
  for (const JSON& row : *items) {
    const std::string* id = row["id"].string();
    keys.push_back({row["started_at"].intValue().value_or(0), id ? std::string_view(*id) : std::string_view()});
  }
  std::vector<std::size_t> order(items->size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (keys[a].startedAt != keys[b].startedAt) return keys[a].startedAt > keys[b].startedAt;
    return keys[a].id < keys[b].id;
  });
  JSON::Array sorted;
  sorted.reserve(items->size());
  for (std::size_t index : order) sorted.push_back(std::move((*items)[index]));
  return JSON(std::move(sorted));
}

JSON weekTimeline(Database& db, const std::optional<std::string>& dayText) {
  const std::string zoneName = Store::timezoneName(db);
  const TimeZone zone = Values::zone(zoneName);
  const Day reference = dayText ? day(*dayText) : today(zone);
  const int offset = weekday(reference, zone);
  std::vector<std::int64_t> bounds;
  for (std::int64_t j = 0; j <= daysPerWeek; ++j) bounds.push_back(midnight(reference, j - offset, zone));

  std::vector<JSON::Array> blocks = splitIntoDays(timelineBlocks(db, bounds.front(), bounds.back()), bounds);
  const auto runtime = db.query("SELECT at, millis FROM entries WHERE kind = 'runtime' AND at >= ? AND at < ?",
                                {bounds.front(), bounds.back()});
  JSON::Array days;
  for (std::int64_t d = 0; d < daysPerWeek; ++d) {
    const std::int64_t start = bounds[d], end = bounds[d + 1];
    std::int64_t runtimeMillis = 0;
    for (const Row& entry : runtime) {
      const auto at = entry["at"].intValue();
      if (at && *at >= start && *at < end) runtimeMillis += entry["millis"].intValue().value_or(0);
    }
    days.push_back(JSON::object({{"day", isoDay(reference, d - offset, zone)},
                                 {"day_start", start},
                                 {"day_end", end},
                                 {"blocks", sortedNewestFirst(JSON(std::move(blocks[d])))},
                                 {"agents", JSON::array()},
                                 {"agent_runtime_millis", runtimeMillis}}));
  }
  return JSON::object({{"timezone", zoneName}, {"days", JSON(std::move(days))}});
}

}  // namespace pendrel::Focus
