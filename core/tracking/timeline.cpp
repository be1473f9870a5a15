// Focus timeline: the week document, its days and their agent runtime.
#include "core/tracking/timeline.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/engine/base/checked.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/settings.h"
#include "core/tracking/timeline_days.h"

namespace pendrel::Focus {
namespace {

constexpr std::int64_t daysPerWeek = 7;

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
      if (at && *at >= start && *at < end) {
        runtimeMillis = Checked::add(runtimeMillis, entry["millis"].intValue().value_or(0));
      }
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
