// Strict UTF-8 decoding shared by the JSON parser (validation) and printer (ASCII escapes).
#pragma once

#include <cstddef>

namespace pendrel::json_utf8 {

// Decodes the scalar at p. Returns its length in bytes (1 to 4), or 0 when the
// bytes there are not well-formed UTF-8 (overlong forms, surrogates, values
// above U+10FFFF, truncated or stray continuation bytes).
inline std::size_t decode(const unsigned char* p, const unsigned char* end, char32_t& scalar) {
  const unsigned char lead = *p;
  if (lead < 0x80) {
    scalar = lead;
    return 1;
  }
  std::size_t length;
  char32_t minimum;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, scalar = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, scalar = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, scalar = lead & 0x07;
  } else {
    return 0;
  }
  if (static_cast<std::size_t>(end - p) < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    scalar = (scalar << 6) | (p[i] & 0x3F);
  }
  if (scalar < minimum || scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) return 0;
  return length;
}

}  // namespace pendrel::json_utf8
