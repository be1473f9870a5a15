// Values: the readers of instant texts behind parseAt, the whole grammar and the short way for the forms agents write.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/engine/base/time_zones.h"

namespace pendrel::Values {

// The first and last instants read, in Unix seconds: 0001-01-01T00:00:00Z
// and 9999-12-31T23:59:59Z.
inline constexpr std::int64_t firstSecond = -62135596800;
inline constexpr std::int64_t lastSecond = 253402300799;

// Unix milliseconds of `seconds` and `micros` microseconds after them;
// nothing when the seconds fall outside the years 1 to 9999.
std::optional<std::int64_t> instantMillis(std::int64_t seconds, std::int64_t micros);

// parseAt of a text by the whole grammar (IsoScan::parts).
std::optional<std::int64_t> scannedAt(std::string_view text, const TimeZone& zone);

// The instant of a text of the fixed form "YYYY-MM-DDTHH:MM:SS" ("T" or a
// space), then ".fff" or ".ffffff" or nothing, then "Z" or "+HH:MM" /
// "-HH:MM", and nothing after; the same as scannedAt gives, in any zone.
// Nothing for every other text, also for an invalid date or time in this
// form: parseAt then asks scannedAt. One record in two carries a time, and
// the whole grammar costs several times more than the rest of a short record.
std::optional<std::int64_t> fixedAt(std::string_view text);

}  // namespace pendrel::Values
