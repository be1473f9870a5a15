// The warming key: zone and local day.
#include "app/model/core/snapshot_warming.h"

#include "core/engine/base/day.h"
#include "core/engine/base/time_zones.h"

namespace pendrel::SnapshotWarming {

std::optional<std::string> key(std::string_view zone, std::int64_t now) {
  const auto named = TimeZone::named(zone);
  if (!named) return std::nullopt;
  return std::string(zone) + ":" + Day::local(now, *named).iso();
}

}  // namespace pendrel::SnapshotWarming
