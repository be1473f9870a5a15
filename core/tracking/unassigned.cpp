// Focus review of unassigned activity with each group's top titles and sites.
#include "core/tracking/unassigned.h"

#include <algorithm>

#include "core/engine/base/instant.h"
#include "core/engine/ledger/settings.h"
#include "core/tracking/details.h"

namespace pendrel::Focus {

JSON unassignedActivity(Database& db, std::int64_t since, std::int64_t until,
                        const std::pair<std::string, std::string>& bounds, std::int64_t limit) {
  const TimeZone zone = Store::timezone(db);
  const auto groups = db.query(
      "SELECT app_id, app_name, focus_clients.client AS client, count(*) AS blocks, "
      "sum(min(ended_at, ?) - max(started_at, ?)) AS millis, max(ended_at) AS last_at, "
      "max(focus_blocks.id) AS sample_block_id FROM focus_blocks "
      "LEFT JOIN focus_clients ON focus_clients.block_id = focus_blocks.id "
      "WHERE project IS NULL AND ignored = 0 AND closed = 1 AND ended_at > ? AND started_at < ? "
      "GROUP BY app_id, app_name, focus_clients.client ORDER BY millis DESC, app_name LIMIT ?",
      {until, since, since, until, std::clamp<std::int64_t>(limit, 1, maxReviewGroups)});
  const auto totals = db.first(
      "SELECT count(*), coalesce(sum(min(ended_at, ?) - max(started_at, ?)), 0) FROM focus_blocks "
      "WHERE project IS NULL AND ignored = 0 AND closed = 1 AND ended_at > ? AND started_at < ?",
      {until, since, since, until});

  JSON::Array apps;
  for (const Row& group : groups) {
    const TopDetails top = topDetails(
        db,
        "project IS NULL AND ignored = 0 AND closed = 1 AND ended_at > ? AND started_at < ? AND app_id = ? "
        "AND app_name = ?",
        {since, until, group["app_id"].stringValue().value_or(""), group["app_name"].stringValue().value_or("")});
    apps.push_back(JSON::object({{"app_id", group["app_id"].json()},
                                 {"app_name", group["app_name"].json()},
                                 {"client", group["client"].json()},
                                 {"blocks", group["blocks"].json()},
                                 {"millis", group["millis"].json()},
                                 {"last_at", Values::instant(group["last_at"].intValue(), zone)},
                                 {"sample_block_id", group["sample_block_id"].json()},
                                 {"top_titles", top.titles},
                                 {"top_sites", top.sites}}));
  }
  return JSON::object({{"start", bounds.first},
                       {"end_exclusive", bounds.second},
                       {"block_count", (*totals)[0].json()},
                       {"millis", (*totals)[1].json()},
                       {"keeps_details", keepsDetails(db)},
                       {"apps", JSON(std::move(apps))}});
}

}  // namespace pendrel::Focus
