// Values::instant: the text form of an instant that agent tools, reviews and the diary show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/engine/base/json.h"
#include "core/engine/base/time_zones.h"

namespace pendrel::Values {

// The instant (Unix milliseconds) as an RFC 3339 date-time in the zone: local
// date, "T", local time to the second (with milliseconds, ".SSS", rounded
// toward the past, when asked), then "Z" for a zero offset or the offset as
// "+HH:MM" / "-HH:MM" (with ":SS" for a historic offset that has seconds).
// Never throws.
std::string instantText(std::int64_t millis, const TimeZone& zone, bool milliseconds = false);
// The same to the second as a JSON string; null for an absent instant.
JSON instant(std::optional<std::int64_t> millis, const TimeZone& zone);

}  // namespace pendrel::Values
