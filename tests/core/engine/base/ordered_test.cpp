// Tests for the first-stored-order map and the stable sort.
#include "core/engine/base/ordered.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pendrel {
namespace {

using Keys = std::vector<std::string>;

TEST(Ordered, KeysKeepFirstStoredOrder) {
  Ordered<std::string, int> map;
  EXPECT_TRUE(map.isEmpty());
  map.set("a", 1);
  map.set("b", 2);
  map.set("c", 3);
  map.set("a", 10);
  EXPECT_EQ(map.keys(), (Keys{"a", "b", "c"}));
  EXPECT_EQ(*map.find("a"), 10);

  map.remove("b");
  EXPECT_EQ(map.find("b"), nullptr);
  map.set("b", 20);
  EXPECT_EQ(map.keys(), (Keys{"a", "c", "b"}));

  map.remove("absent");
  EXPECT_EQ(map.keys(), (Keys{"a", "c", "b"}));
  EXPECT_EQ(map.count(), 3u);
  EXPECT_FALSE(map.isEmpty());

  EXPECT_EQ(map.values(), (std::vector<int>{10, 3, 20}));
  EXPECT_EQ(map.pairs(), (std::vector<std::pair<std::string, int>>{{"a", 10}, {"c", 3}, {"b", 20}}));

  map.remove("a");
  map.remove("c");
  map.remove("b");
  EXPECT_TRUE(map.isEmpty());
  EXPECT_TRUE(map.values().empty());
}

TEST(Ordered, DefaultsAndInPlaceChanges) {
  Ordered<std::string, int> totals;
  EXPECT_EQ(totals.valueOr("x", 7), 7);
  EXPECT_EQ(totals.count(), 0u);  // a read with a default stores nothing

  totals["y"] += 5;
  totals["x"] += 1;
  totals["y"] += 5;
  totals.slot("z", 100) -= 1;
  totals.slot("y", 100) += 1;  // present: the initial value is not used
  *totals.find("x") *= 3;
  EXPECT_EQ(totals.pairs(), (std::vector<std::pair<std::string, int>>{{"y", 11}, {"x", 3}, {"z", 99}}));
}

TEST(Ordered, AppendGroupsIntoLists) {
  Ordered<std::string, std::vector<int>> groups;
  groups.append(1, "odd");
  groups.append(2, "even");
  groups.append(3, "odd");
  EXPECT_EQ(groups.keys(), (Keys{"odd", "even"}));
  EXPECT_EQ(groups.values(), (std::vector<std::vector<int>>{{1, 3}, {2}}));
}

struct Row {
  std::string name;
  int rank;
  bool operator==(const Row&) const = default;
};

// Collected Toggl intervals rely on this: a repeated id keeps its first place.
TEST(Upsert, ReplacesTheFirstEqualKeyInPlaceOrAppends) {
  using Interval = std::pair<std::int64_t, std::int64_t>;
  std::vector<std::pair<std::int64_t, Interval>> pairs = {{7, {1, 2}}, {3, {3, 4}}, {7, {5, 6}}};
  upsert(pairs, std::int64_t{7}, Interval{9, 10});
  EXPECT_EQ(pairs, (std::vector<std::pair<std::int64_t, Interval>>{{7, {9, 10}}, {3, {3, 4}}, {7, {5, 6}}}));
  upsert(pairs, std::int64_t{4}, Interval{0, 1});
  ASSERT_EQ(pairs.size(), 4u);
  EXPECT_EQ(pairs.back(), (std::pair<std::int64_t, Interval>{4, {0, 1}}));
}

TEST(StableSorted, TiesKeepInputOrder) {
  const std::vector<Row> rows = {{"c", 2}, {"a", 1}, {"d", 2}, {"b", 1}, {"e", 0}};
  const auto byRank = [](const Row& x, const Row& y) { return x.rank < y.rank; };
  EXPECT_EQ(stableSorted(rows, byRank), (std::vector<Row>{{"e", 0}, {"a", 1}, {"b", 1}, {"c", 2}, {"d", 2}}));
  const auto byRankDescending = [](const Row& x, const Row& y) { return x.rank > y.rank; };
  EXPECT_EQ(stableSorted(rows, byRankDescending),
            (std::vector<Row>{{"c", 2}, {"d", 2}, {"a", 1}, {"b", 1}, {"e", 0}}));
  EXPECT_EQ(rows.front().name, "c");  // the input is left as it was
}

TEST(StableSorted, ManyTiesStayInInputOrder) {
  // Long inputs are where an unstable sort reorders ties.
  std::vector<std::pair<int, int>> items;  // (key, input position)
  for (int i = 0; i < 500; ++i) items.emplace_back((i * 37) % 7, i);
  const auto sorted = stableSorted(items, [](const auto& x, const auto& y) { return x.first < y.first; });
  ASSERT_EQ(sorted.size(), items.size());
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const auto& [key, position] = sorted[i];
    const auto& [previousKey, previousPosition] = sorted[i - 1];
    EXPECT_TRUE(previousKey < key || (previousKey == key && previousPosition < position)) << "at " << i;
  }
}

}  // namespace
}  // namespace pendrel
