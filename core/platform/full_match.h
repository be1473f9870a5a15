// fullMatch: whether a regular expression covers a whole text.
#pragma once

#include <string_view>

namespace pendrel {

// True when the ICU pattern (case-sensitive, no locale) matches the whole
// text: "a|b" does not match "ab". A pattern that does not compile matches
// nothing. Never throws.
bool fullMatch(std::string_view pattern, std::string_view text);

}  // namespace pendrel
