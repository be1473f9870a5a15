// sortInPieces: pieces filled and sorted on threads of their own and merged give what one stable sort gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "core/billing/sorted_in_pieces.h"

namespace pendrel::Billing {
namespace {

// Keys with many equal ones, each item keeping its place as filled: equal
// keys must keep that order, in every piece count and length, a piece of
// no items or of one included.
TEST(SortInPieces, GivesTheOneStableSortsOrder) {
  std::mt19937_64 random(2024);
  for (const std::size_t length : {0, 1, 5, 999, 20000}) {
    std::vector<int> keys(length);
    for (int& key : keys) key = static_cast<int>(random() % 50);
    std::vector<std::pair<int, std::size_t>> expected(length);
    for (std::size_t n = 0; n < length; ++n) expected[n] = {keys[n], n};
    const auto less = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::stable_sort(expected.begin(), expected.end(), less);
    for (const std::size_t pieces : {1, 2, 3, 4, 5, 7}) {
      std::vector<std::pair<int, std::size_t>> items(length);
      sortInPieces(
          items, pieces,
          [&](std::size_t from, std::size_t to) {
            for (std::size_t n = from; n < to; ++n) items[n] = {keys[n], n};
          },
          less);
      EXPECT_EQ(items, expected) << length << " items in " << pieces << " pieces";
    }
  }
}

}  // namespace
}  // namespace pendrel::Billing
