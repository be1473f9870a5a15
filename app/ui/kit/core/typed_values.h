// Typed values of the sheets: money amounts normalised, names and keys trimmed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pendrel {

// The one check of every money field. The text trimmed, every "," taken for
// the decimal point, then accepted only as ASCII digits with an optional point
// and one or two more digits: " 12,5 " gives "12.5", "007" stays "007";
// "12.", ".5", "12.345", "-5", "1 000" and digits of other scripts give nothing.
std::optional<std::string> normalizedAmount(std::string_view text);

// The UTF-8 text without white space and line breaks at either end, inner
// ones kept. White space is the desktop toolkit's set: U+0009 to U+000D,
// U+0020, U+0085, U+00A0 and the space, line and paragraph separators.
std::string trimmed(std::string_view text);

}  // namespace pendrel
