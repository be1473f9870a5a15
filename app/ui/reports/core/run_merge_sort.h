// runMergeSort: a stable sort that finds the input's ordered runs and merges them, for nearly ordered lists.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace pendrel {

// Sorts like std::stable_sort: `before(a, b)` is true when a comes before b,
// and elements that neither precedes keep their input order. One pass finds
// the ordered runs and each further pass merges them in pairs, so a list made
// of a few ordered runs (a report's rows of each kind come in time order)
// costs a few passes. `before` must be a strict weak order.
template <typename T, typename Before>
void runMergeSort(std::vector<T>& items, Before before) {
  std::vector<std::size_t> bounds = {0};
  for (std::size_t index = 1; index < items.size(); ++index) {
    if (before(items[index], items[index - 1])) bounds.push_back(index);
  }
  bounds.push_back(items.size());
  std::vector<T> merged;
  while (bounds.size() > 2) {
    merged.reserve(items.size());
    std::vector<std::size_t> mergedBounds = {0};
    std::size_t run = 0;
    for (; run + 2 < bounds.size(); run += 2) {
      const auto first = items.begin();
      // On ties std::merge takes the left run's element first, which keeps the sort stable.
      std::merge(std::make_move_iterator(first + bounds[run]), std::make_move_iterator(first + bounds[run + 1]),
                 std::make_move_iterator(first + bounds[run + 1]), std::make_move_iterator(first + bounds[run + 2]),
                 std::back_inserter(merged), before);
      mergedBounds.push_back(bounds[run + 2]);
    }
    if (run + 1 < bounds.size()) {
      std::move(items.begin() + bounds[run], items.end(), std::back_inserter(merged));
      mergedBounds.push_back(items.size());
    }
    items.swap(merged);
    merged.clear();
    bounds = std::move(mergedBounds);
  }
}

}  // namespace pendrel
