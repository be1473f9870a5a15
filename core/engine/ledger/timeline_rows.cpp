// Timeline rows: recorded blocks and imported Toggl time of a range as one list, newest first.
#include "core/engine/ledger/timeline_rows.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <vector>

#include "core/engine/ledger/timeline_recorded.h"
#include "core/engine/ledger/toggl_intervals.h"

namespace pendrel::Focus {
namespace {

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

}  // namespace

JSON timelineBlocks(Database& db, std::int64_t since, std::int64_t until) {
  JSON::Array rows = recordedTimelineRows(db, since, until);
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

}  // namespace pendrel::Focus
