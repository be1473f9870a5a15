// scalarCount: the length of a UTF-8 text in Unicode scalars.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/platform/unicode.h"

namespace pendrel::unicode {

// The number of scalars, each ill-formed subsequence counting as one U+FFFD.
inline std::size_t scalarCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t offset = 0; offset < text.size(); ++count) nextScalar(text, offset);
  return count;
}

}  // namespace pendrel::unicode
