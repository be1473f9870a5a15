// Test samples for diary content: repeated texts, multi-byte characters and numbered links.
#pragma once

#include <string>
#include <string_view>

#include "core/diary/diary_content.h"

namespace pendrel::test {

// e + U+0301: one user-perceived character of three bytes.
inline const std::string combining = "e\xcc\x81";
// A family emoji joined by zero-width joiners: one character.
inline const std::string family = "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7";

inline std::string repeated(std::string_view piece, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

inline DiarySource link(int n) { return {"Link " + std::to_string(n), "https://example.com/" + std::to_string(n)}; }

}  // namespace pendrel::test
