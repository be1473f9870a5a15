// IsoScan: the parts of an ISO 8601 date-time text, read by hand where a regular expression per call would cost more than the rest of a record.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace pendrel::IsoScan {

// The text as the expression
//   ^([0-9]{4})-([0-9]{2})-([0-9]{2})(?:[T ]([0-9]{2})(?::([0-9]{2})(?::([0-9]{2})
//   (?:\.([0-9]{3}|[0-9]{6}))?)?)?)?(Z|[+-][0-9]{2}:[0-9]{2}(?::[0-9]{2})?)?$
// captures it, with "$" also before one line terminator that ends the text
// (LF, VT, FF, CR, CR LF, NEL, LS, PS): [0] the whole match, then the eight
// groups (year, month, day, hour, minute, second, fraction, offset), each
// absent when it took no part. Nothing when the text does not match.
using Parts = std::array<std::optional<std::string_view>, 9>;
std::optional<Parts> parts(std::string_view text);

}  // namespace pendrel::IsoScan
