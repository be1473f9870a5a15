// ReportRows::Grouping: items grouped by key in one pass and laid out group by group; the tallies within a group.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/billing/report_rows.h"
#include "core/engine/base/hash_slots.h"
#include "core/engine/ledger/entry.h"
#include "core/platform/cores.h"
#include "core/platform/large_pages.h"
#include "core/platform/ordered_pool.h"

namespace pendrel::ReportRows {

// How many entries ahead of the one grouped a grouping loop asks for: an
// entry is large and the entries of one kind lie apart in their list, so each
// is a cache miss that waits unless it is asked for early.
inline constexpr std::size_t prefetchAhead = 8;

// Asks for the cache lines of the entry's first 192 bytes, where the fields
// that group it lie (its kind, time and length, the texts from provider to label).
inline void prefetch(const Entry& entry) {
  const auto start = reinterpret_cast<std::uintptr_t>(&entry);
  for (std::uintptr_t line = start & ~std::uintptr_t{63}; line < start + 192; line += 64) {
    __builtin_prefetch(reinterpret_cast<const void*>(line));
  }
}

// Adds the amount to the text's total, a text met first going last: a group
// holds few distinct texts, which a list tallies without a node each.
template <typename Amount>
void tally(std::vector<std::pair<std::string_view, Amount>>& totals, std::string_view text, Amount amount) {
  const auto found = std::find_if(totals.begin(), totals.end(), [&](const auto& total) { return total.first == text; });
  if (found == totals.end()) {
    totals.emplace_back(text, amount);
  } else {
    found->second += amount;
  }
}

// The groups whose lines one worker thread makes at a time.
inline constexpr std::size_t groupsPerSlice = 8192;

// The lines of `count` groups, made a slice of groups at a time on worker
// threads by make(from, to, lines), which puts the lines of groups
// [from, to) at the end of `lines`: each slice's room is faulted in and
// written once, on the thread that makes its lines.
template <typename Make>
LineSlices inLineSlices(std::size_t count, Make make) {
  LineSlices slices;
  inSlices(
      count, groupsPerSlice, Cores::usable(),
      [&](std::size_t from, std::size_t to) {
        std::vector<WeightedLine> lines;
        LargePages::reserve(lines, to - from);
        make(from, to, lines);
        return lines;
      },
      [&](std::vector<WeightedLine> lines) { slices.push_back(std::move(lines)); });
  return slices;
}

// Each item gets its key's number as it comes (keys numbered as first met);
// a counting pass then lays the groups out one after another, each keeping
// its items' order. A year has hundreds of thousands of groups, too many for
// a list of its own each, or a map node each.
//
// Keys may come in shards (a key's day, say) that no key shares with another
// shard's: each shard's keys are looked up among their own. Items that come
// mostly shard by shard then search a few keys that stay in cache, rather
// than slots spread over megabytes, each look-up a cache miss.
template <typename Key, typename Hash, typename Item>
class Grouping {
 public:
  explicit Grouping(std::size_t expected) {
    LargePages::reserve(keys_, expected);
    LargePages::reserve(items_, expected);
    LargePages::reserve(groupOf_, expected);
  }
  // It points into its own shards.
  Grouping(const Grouping&) = delete;
  Grouping& operator=(const Grouping&) = delete;

  // Adds the item to its key's group and returns that group's number. The
  // shard must be the same whenever the key is.
  std::size_t add(const Key& key, const Item& item, std::int64_t shard = 0) {
    const std::size_t hash = Hash()(key);
    HashSlots& slots = slotsOf(shard);
    auto group = slots.find(hash, [&](std::uint32_t number) { return keys_[number] == key; });
    if (!group) {
      group = static_cast<std::uint32_t>(keys_.size());
      slots.insert(hash, *group);
      keys_.push_back(key);
    }
    items_.push_back(item);
    groupOf_.push_back(*group);
    return *group;
  }
  std::size_t count() const { return keys_.size(); }
  // The key of group n.
  const Key& key(std::size_t n) const { return keys_[n]; }

  // The items group by group; group n is items[starts[n], starts[n + 1]).
  struct Laid {
    std::vector<Item> items;
    std::vector<std::size_t> starts;

    std::span<Item> group(std::size_t n) { return {items.data() + starts[n], starts[n + 1] - starts[n]}; }
  };
  Laid lay() const {
    Laid laid;
    LargePages::reserve(laid.items, items_.size());
    laid.items.resize(items_.size());
    LargePages::reserve(laid.starts, count() + 1);
    laid.starts.resize(count() + 1, 0);
    for (const std::uint32_t group : groupOf_) ++laid.starts[group + 1];
    for (std::size_t n = 1; n < laid.starts.size(); ++n) laid.starts[n] += laid.starts[n - 1];
    std::vector<std::size_t> next(laid.starts.begin(), laid.starts.end() - 1);
    for (std::size_t n = 0; n < items_.size(); ++n) laid.items[next[groupOf_[n]]++] = items_[n];
    return laid;
  }

 private:
  HashSlots& slotsOf(std::int64_t shard) {
    if (!last_ || lastShard_ != shard) {
      last_ = &shards_[shard];
      lastShard_ = shard;
    }
    return *last_;
  }

  // A map's elements stay where they are as it grows.
  std::unordered_map<std::int64_t, HashSlots> shards_;
  HashSlots* last_ = nullptr;
  std::int64_t lastShard_ = 0;
  std::vector<Key> keys_;
  std::vector<Item> items_;
  std::vector<std::uint32_t> groupOf_;
};

}  // namespace pendrel::ReportRows
