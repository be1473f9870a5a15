// Values: the ledger's recurring value formats (paths, zones, instants, amounts, durations) with their fixed messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/base/decimal.h"
#include "core/engine/base/time_zones.h"

namespace pendrel {

class JSON;

// Every failure here is EngineError::invalid with the message users read;
// the instant and decimal readers never throw and return nothing instead.
namespace Values {

using Environment = std::map<std::string, std::string>;

// The environment of this process.
Environment processEnvironment();

// PENDREL_DB when set and not empty, else the account's home folder (from the
// password database, not HOME) + "/.local/share/pendrel/ledger.sqlite3";
// resolved against the current directory.
std::string databasePath(const Environment& environment = processEnvironment());
// An absolute path with "~" expanded (HOME, else the account's home), "." and
// ".." applied, and symbolic links resolved component by component; parts
// that do not exist are kept as written. Never fails.
std::string resolvedPath(std::string_view path);
std::string resolvedPath(std::string_view path, std::string_view base);
// The most components (non-empty parts between "/") a path given to an
// operation may have: more than any real path holds (the system's limit is
// 4096 bytes).
inline constexpr std::size_t pathComponentLimit = 4096;
// resolvedPath of a path from outside (an operation's parameter); refuses one
// of more than pathComponentLimit components with "Use a path of at most
// 4,096 components".
std::string givenPath(std::string_view path);
// givenPath(required(text, "Folder")).
std::string folderPath(const std::optional<std::string>& text);
// The stripped text; absent or blank fails with "<name> must be a nonempty string".
std::string required(const std::optional<std::string>& text, std::string_view name);
// The zone of the system database, or UTC; else "Unknown time zone: <identifier>".
TimeZone zone(std::string_view identifier);

// An instant in Unix milliseconds from JSON: integers and doubles are Unix
// seconds, strings go to the text reader; nothing outside years 1 to 9999.
std::optional<std::int64_t> parseAt(const JSON& value, const TimeZone& zone = TimeZone::utc());
// An instant from an ISO date or date-time; without an offset the wall time
// is read in the zone.
std::optional<std::int64_t> parseAt(std::string_view text, const TimeZone& zone);
// Texts of every spelling take the text reader, not the JSON one.
inline std::optional<std::int64_t> parseAt(const std::string& text, const TimeZone& zone) {
  return parseAt(std::string_view(text), zone);
}
inline std::optional<std::int64_t> parseAt(const char* text, const TimeZone& zone) {
  return parseAt(std::string_view(text), zone);
}
std::int64_t nowMillis();

// Whole cents of a nonnegative amount of at most two decimals and at most
// ten billion; else "Enter a nonnegative amount with at most two decimal places".
std::int64_t cents(std::string_view text);
// Milliseconds of a number of minutes above 0 and at most 1440; else
// "Time must be between one millisecond and 24 hours".
std::int64_t durationMillis(std::string_view text);
// A plain number text (underscores ignored) as an exact decimal. Throws
// EngineError::invalid for more than PyDecimal::digitLimit digits.
std::optional<PyDecimal> decimal(std::string_view text);
// Cents as money text: 1234 → 12.34, -5 → -0.05.
std::string money(std::int64_t cents);
// Milliseconds as hours with four decimals, half to even: 180 → 0.0000.
std::string hours(std::int64_t millis);
// The decimal rounded half to even to `places` decimals, as fixed-point text.
std::string fixed(const PyDecimal& value, int places);

}  // namespace Values

namespace ReportOperations {

// The clock of the report, usage-window and network operations, in Unix
// milliseconds: PENDREL_NOW when it is a whole decimal integer within 64 bits
// (an optional sign, then digits only), else Values::nowMillis(). Read on
// every call; a malformed value is ignored. Never throws.
std::int64_t now();

}  // namespace ReportOperations

}  // namespace pendrel
