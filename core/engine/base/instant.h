// Values::instant: the text form of an instant that agent tools and reviews show.
#pragma once

#include <cstdint>
#include <optional>

#include "core/engine/base/json.h"
#include "core/engine/base/time_zones.h"

namespace pendrel::Values {

// The instant (Unix milliseconds) as an RFC 3339 date-time in the zone: local
// date, "T", local time to the second, then "Z" for a zero offset or the
// offset as "+HH:MM" / "-HH:MM" (with ":SS" for a historic offset that has
// seconds). Null for an absent instant. Never throws.
JSON instant(std::optional<std::int64_t> millis, const TimeZone& zone);

}  // namespace pendrel::Values
