// Bidirectional isolation of names inside sentences.
#include "app/ui/kit/core/isolated_name.h"

#include <unicode/uchar.h>

#include "core/platform/unicode.h"

namespace pendrel {

namespace {

// A character that can change the direction of the text after it.
bool turnsDirection(char32_t scalar) {
  switch (u_charDirection(static_cast<UChar32>(scalar))) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_LEFT_TO_RIGHT_EMBEDDING:
    case U_LEFT_TO_RIGHT_OVERRIDE:
    case U_POP_DIRECTIONAL_FORMAT:
    case U_RIGHT_TO_LEFT_ISOLATE:
    case U_LEFT_TO_RIGHT_ISOLATE:
    case U_FIRST_STRONG_ISOLATE:
    case U_POP_DIRECTIONAL_ISOLATE: return true;
    default: return false;
  }
}

}  // namespace

std::string isolatedName(std::string_view name) {
  for (std::size_t offset = 0; offset < name.size();) {
    if (turnsDirection(unicode::nextScalar(name, offset))) return "\u2068" + std::string(name) + "\u2069";
  }
  return std::string(name);
}

}  // namespace pendrel
