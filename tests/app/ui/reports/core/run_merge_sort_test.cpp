// runMergeSort: the same order as std::stable_sort, ties in input order, whatever runs the input holds.
#include "app/ui/reports/core/run_merge_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <utility>
#include <vector>

namespace pendrel {
namespace {

// A key to sort by and the element's input position, which shows whether ties kept their order.
using Item = std::pair<int, int>;

std::vector<Item> numbered(const std::vector<int>& keys) {
  std::vector<Item> out;
  for (std::size_t position = 0; position < keys.size(); ++position) {
    out.emplace_back(keys[position], static_cast<int>(position));
  }
  return out;
}

void expectStableSortsOrder(const std::vector<int>& keys) {
  const auto before = [](const Item& a, const Item& b) { return a.first < b.first; };
  std::vector<Item> expected = numbered(keys);
  std::stable_sort(expected.begin(), expected.end(), before);
  std::vector<Item> sorted = numbered(keys);
  runMergeSort(sorted, before);
  EXPECT_EQ(sorted, expected) << ::testing::PrintToString(keys);
}

TEST(RunMergeSort, OrdersLikeStableSort) {
  const std::vector<std::vector<int>> cases = {
      {},
      {7},
      {1, 2, 3, 4},
      {4, 3, 2, 1},                 // every element a run of its own
      {1, 3, 5, 2, 4, 6},           // two runs, interleaving
      {5, 6, 7, 1, 2, 3},           // two runs, the second wholly first
      {2, 2, 1, 1, 2, 1},           // ties across runs keep input order
      {3, 3, 3, 3},
      {1, 4, 2, 5, 3, 6, 0},        // an odd number of runs carries the last one over
      {9, 1, 2, 8, 3, 7, 4, 6, 5},
  };
  for (const std::vector<int>& keys : cases) expectStableSortsOrder(keys);
}

TEST(RunMergeSort, OrdersLikeStableSortOnRandomRunsAndTies) {
  std::mt19937 random(76);
  for (int round = 0; round < 300; ++round) {
    std::vector<int> keys(random() % 40);
    for (int& key : keys) key = static_cast<int>(random() % 6);
    // Some lists are a few ordered runs, as report lines come.
    if (round % 2 == 0 && !keys.empty()) {
      const std::size_t cut = random() % keys.size();
      std::sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(cut));
      std::sort(keys.begin() + static_cast<std::ptrdiff_t>(cut), keys.end());
    }
    expectStableSortsOrder(keys);
  }
}

}  // namespace
}  // namespace pendrel
