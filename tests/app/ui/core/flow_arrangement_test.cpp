// Flow lines: where a line breaks, what the flow measures, and where children land.
#include "app/ui/kit/core/flow_arrangement.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

std::vector<std::vector<std::size_t>> lines(const std::vector<FlowRow>& rows) {
  std::vector<std::vector<std::size_t>> out;
  for (const FlowRow& row : rows) out.push_back(row.indices);
  return out;
}

TEST(FlowArrangementTest, ANewLineOnlyWhenTheChildWouldPassTheWidth) {
  const std::vector<FlowSize> three(3, FlowSize{40, 10});
  struct Case {
    std::optional<double> width;
    std::vector<std::vector<std::size_t>> lines;
    std::vector<double> widths;
  };
  const Case cases[] = {
      // 86 + 6 + 40 = 132 passes 92.
      {92, {{0, 1}, {2}}, {86, 40}},
      // Equality fits.
      {132, {{0, 1, 2}}, {132}},
      {131.5, {{0, 1}, {2}}, {86, 40}},
      {std::nullopt, {{0, 1, 2}}, {132}},
      // Too narrow for even one: each child alone, none shrunk.
      {10, {{0}, {1}, {2}}, {40, 40, 40}},
  };
  for (const Case& c : cases) {
    const auto rows = arrangeFlow(three, c.width, 6);
    EXPECT_EQ(lines(rows), c.lines) << c.width.value_or(-1);
    ASSERT_EQ(rows.size(), c.widths.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].width, c.widths[i]);
  }
}

TEST(FlowArrangementTest, AWideChildTakesALineOfItsOwn) {
  const auto rows = arrangeFlow({{30, 10}, {200, 14}, {30, 10}}, 100, 6);
  EXPECT_EQ(lines(rows), (std::vector<std::vector<std::size_t>>{{0}, {1}, {2}}));
  EXPECT_EQ(rows[1].width, 200);
  const auto places = placeFlow(rows, {{30, 10}, {200, 14}, {30, 10}}, 6, 6);
  EXPECT_EQ(places[1].x, 0);
  EXPECT_EQ(places[1].y, 16);
  EXPECT_EQ(places[2].y, 36);
}

TEST(FlowArrangementTest, ExtentTakesTheProposedWidthAndStacksTheLines) {
  const std::vector<FlowSize> sizes = {{40, 20}, {40, 12}, {40, 8}};
  const auto narrow = arrangeFlow(sizes, 92, 6);
  const FlowSize proposed = flowExtent(narrow, 92, 5);
  EXPECT_EQ(proposed.width, 92);
  EXPECT_EQ(proposed.height, 20 + 5 + 8);
  const FlowSize free = flowExtent(arrangeFlow(sizes, std::nullopt, 6), std::nullopt, 5);
  EXPECT_EQ(free.width, 132);
  EXPECT_EQ(free.height, 20);

  const auto empty = arrangeFlow({}, 50, 6);
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(flowExtent(empty, 50, 6).height, 0);
  EXPECT_EQ(flowExtent(empty, 50, 6).width, 50);
  EXPECT_EQ(flowExtent(empty, std::nullopt, 6).width, 0);
}

TEST(FlowArrangementTest, ChildrenAreCentredInTheirLine) {
  const std::vector<FlowSize> sizes = {{40, 20}, {30, 12}, {50, 6}};
  const auto rows = arrangeFlow(sizes, 80, 6);
  const auto places = placeFlow(rows, sizes, 6, 4);
  EXPECT_EQ(places[0].x, 0);
  EXPECT_EQ(places[0].y, 0);
  EXPECT_EQ(places[1].x, 46);
  EXPECT_EQ(places[1].y, 4);
  EXPECT_EQ(places[2].x, 0);
  EXPECT_EQ(places[2].y, 24);
}

TEST(FlowArrangementTest, PlacingUsesTheSizesMeasuredAgain) {
  const auto rows = arrangeFlow({{40, 20}, {40, 20}}, std::nullopt, 6);
  // The first child grew between the passes: its neighbour moves along.
  const auto places = placeFlow(rows, {{50, 10}, {40, 20}}, 6, 6);
  EXPECT_EQ(places[1].x, 56);
  EXPECT_EQ(places[0].y, 5);
}

}  // namespace
}  // namespace pendrel
