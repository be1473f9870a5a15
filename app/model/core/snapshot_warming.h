// SnapshotWarming: the key that lets the preset periods be built once per day and zone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pendrel::SnapshotWarming {

// The zone identifier, ":" and the day "YYYY-MM-DD" of `now` (Unix
// milliseconds) in that zone; nothing for a zone the database does not know.
std::optional<std::string> key(std::string_view zone, std::int64_t now);

}  // namespace pendrel::SnapshotWarming
