// ReportRows::Grouping: items grouped by key in one pass and laid out group by group.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace pendrel::ReportRows {

// Each item gets its key's number as it comes (keys numbered as first met);
// a counting pass then lays the groups out one after another, each keeping
// its items' order. A year has hundreds of thousands of groups, too many for
// a list of its own each.
template <typename Key, typename Hash, typename Item>
class Grouping {
 public:
  explicit Grouping(std::size_t expected) {
    numbers_.reserve(expected);
    items_.reserve(expected);
    groupOf_.reserve(expected);
  }

  // Adds the item to its key's group and returns that group's number.
  std::size_t add(const Key& key, const Item& item) {
    const auto found = numbers_.try_emplace(key, static_cast<std::uint32_t>(numbers_.size())).first;
    items_.push_back(item);
    groupOf_.push_back(found->second);
    return found->second;
  }
  std::size_t count() const { return numbers_.size(); }

  // The items group by group; group n is items[starts[n], starts[n + 1]).
  struct Laid {
    std::vector<Item> items;
    std::vector<std::size_t> starts;

    std::span<Item> group(std::size_t n) { return {items.data() + starts[n], starts[n + 1] - starts[n]}; }
  };
  Laid lay() const {
    Laid laid{std::vector<Item>(items_.size()), std::vector<std::size_t>(count() + 1, 0)};
    for (const std::uint32_t group : groupOf_) ++laid.starts[group + 1];
    for (std::size_t n = 1; n < laid.starts.size(); ++n) laid.starts[n] += laid.starts[n - 1];
    std::vector<std::size_t> next(laid.starts.begin(), laid.starts.end() - 1);
    for (std::size_t n = 0; n < items_.size(); ++n) laid.items[next[groupOf_[n]]++] = items_[n];
    return laid;
  }

 private:
  std::unordered_map<Key, std::uint32_t, Hash> numbers_;
  std::vector<Item> items_;
  std::vector<std::uint32_t> groupOf_;
};

}  // namespace pendrel::ReportRows
