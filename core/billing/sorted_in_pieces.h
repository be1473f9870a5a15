// sortInPieces: a stable sort of a large list, its pieces filled and sorted on threads of their own, then merged in pairs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <future>
#include <vector>

namespace pendrel::Billing {

// Runs work(0) .. work(count - 1) at once, work(0) on the calling thread;
// rethrows the first exception once all have ended.
template <typename Work>
void atOnce(std::size_t count, Work work) {
  std::vector<std::future<void>> others;
  for (std::size_t n = 1; n < count; ++n) others.push_back(std::async(std::launch::async, [&work, n] { work(n); }));
  if (count > 0) work(0);
  for (std::future<void>& other : others) other.get();
}

// Fills and sorts the items as one std::stable_sort by `less` would: the
// list is cut into `pieces` pieces (1 or more) of about one size, each filled
// by fill(from, to) (items [from, to)) and sorted on a thread of its own,
// and the sorted pieces are merged in pairs, also side by side. A merge
// keeps equal items in their order, so the result is the one sort's.
template <typename Item, typename Fill, typename Less>
void sortInPieces(std::vector<Item>& items, std::size_t pieces, Fill fill, Less less) {
  const auto bound = [&](std::size_t piece) { return items.size() * piece / pieces; };
  atOnce(pieces, [&](std::size_t piece) {
    fill(bound(piece), bound(piece + 1));
    std::stable_sort(items.begin() + bound(piece), items.begin() + bound(piece + 1), less);
  });
  for (std::size_t width = 1; width < pieces; width *= 2) {
    atOnce((pieces - width + 2 * width - 1) / (2 * width), [&](std::size_t pair) {
      const std::size_t first = 2 * width * pair;
      std::inplace_merge(items.begin() + bound(first), items.begin() + bound(first + width),
                         items.begin() + bound(std::min(first + 2 * width, pieces)), less);
    });
  }
}

}  // namespace pendrel::Billing
