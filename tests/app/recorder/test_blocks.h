// Closed one-minute blocks for delivery tests.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "app/recorder/core/focus_block.h"

namespace pendrel::test {

// `count` blocks of an editor, back to back, the last ending an hour ago.
inline std::vector<FocusBlock> closedBlocks(int count) {
  using namespace std::chrono_literals;
  const auto end = std::chrono::system_clock::now() - 1h;
  std::vector<FocusBlock> made;
  for (int index = 0; index < count; ++index) {
    const auto begin = end - std::chrono::minutes(index + 1);
    made.push_back({.app = {"org.example.Editor", "Editor"}, .start = begin, .end = begin + 1min, .closed = true});
  }
  return made;
}

}  // namespace pendrel::test
