// TextList: lists of none, one and several texts built, copied, moved and assigned.
#include "core/billing/text_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pendrel::ReportRows {
namespace {

std::vector<std::string_view> texts(const TextList& list) { return {list.begin(), list.end()}; }

TEST(ReportRowsTextList, HoldsItsTextsThroughCopiesMovesAndAssignments) {
  const std::vector<std::vector<std::string_view>> cases{{}, {"gpt"}, {"a", "b"}, {"x", "y", "z"}};
  for (const auto& given : cases) {
    const TextList list{std::span(given)};
    EXPECT_EQ(texts(list), given);
    EXPECT_EQ(list.size(), given.size());
    EXPECT_EQ(list.empty(), given.empty());

    TextList copy = list;
    EXPECT_EQ(copy, list);
    TextList moved = std::move(copy);
    EXPECT_EQ(texts(moved), given);
    for (const auto& other : cases) {
      TextList assigned{std::span(other)};
      assigned = moved;
      EXPECT_EQ(texts(assigned), given);
      assigned = TextList{std::span(other)};
      EXPECT_EQ(texts(assigned), other);
    }
  }
  TextList one;
  one = {"gpt"};
  EXPECT_EQ(texts(one), std::vector<std::string_view>{"gpt"});
}

}  // namespace
}  // namespace pendrel::ReportRows
