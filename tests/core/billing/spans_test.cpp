// Span arithmetic: union of touching spans, gap grouping where the limit joins, and clipping that drops mere touches.
#include "core/billing/spans.h"

#include <gtest/gtest.h>

namespace pendrel::Billing {
namespace {

using Spans = std::vector<Span>;

TEST(Spans, UnionMergesOverlapsAndTouchesAndDropsEmptySpans) {
  const std::pair<Spans, Spans> cases[] = {
      {{{0, 10}, {10, 20}}, {{0, 20}}},
      {{{5, 5}, {8, 3}}, {}},
      {{{0, 30}, {10, 20}}, {{0, 30}}},
      {{{40, 50}, {0, 10}, {5, 12}, {11, 11}}, {{0, 12}, {40, 50}}},
      {{}, {}},
  };
  for (const auto& [spans, merged] : cases) {
    EXPECT_EQ(unionOf(spans), merged);
    Spans sorted = spans;
    EXPECT_EQ(unionLength(sorted), length(merged));
  }
  EXPECT_EQ(length(unionOf({{0, 3600000}, {1800000, 5400000}})), 5400000);
}

TEST(Spans, GroupsJoinGapsUpToTheLimit) {
  constexpr std::int64_t gap = 600000;
  const std::pair<Spans, Spans> cases[] = {
      {{{0, 1000}, {1000 + gap, 5000000}}, {{0, 5000000}}},
      {{{0, 1000}, {1001 + gap, 5000000}}, {{0, 1000}, {1001 + gap, 5000000}}},
      {{{3000000, 4000000}, {0, 1000}, {500, 2000}}, {{0, 2000}, {3000000, 4000000}}},
      {{{7, 7}}, {}},
  };
  for (const auto& [spans, groups] : cases) EXPECT_EQ(grouped(spans, gap), groups);
}

TEST(Spans, ClipCutsToTheWindowAndDropsSpansThatOnlyTouchIt) {
  const Spans spans = {{0, 10}, {10, 20}, {25, 40}, {40, 50}};
  EXPECT_EQ(clip(spans, 10, 40), (Spans{{10, 20}, {25, 40}}));
  EXPECT_EQ(clip(spans, 5, 30), (Spans{{5, 10}, {10, 20}, {25, 30}}));
  EXPECT_EQ(clip(spans, 20, 25), Spans{});
}

}  // namespace
}  // namespace pendrel::Billing
