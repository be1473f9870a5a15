// fullMatch over the shared Unicode regular expressions.
#include "core/platform/full_match.h"

#include "core/platform/unicode.h"

namespace pendrel {

bool fullMatch(std::string_view pattern, std::string_view text) {
  const auto regex = unicode::Regex::compile(pattern);
  if (!regex) return false;
  try {
    return regex->matchesWhole(text);
  } catch (const std::exception&) {
    // ICU gives up on runaway matches (stack or time limits): no match found.
    return false;
  }
}

}  // namespace pendrel
