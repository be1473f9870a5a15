// The apply order: sources that share no entries interleaved by their share of cost, the others kept as listed.
#include "core/agents/apply_order.h"

#include <gtest/gtest.h>

namespace pendrel::Sync {
namespace {

TEST(ApplyOrderTest, MergesOnlyRunsWithDisjointPrefixes) {
  const struct {
    const char* what;
    std::vector<ListedRun> runs;
    std::vector<std::size_t> order;
  } cases[] = {
      {"no prefixes: as listed", {{0, {5, 5}, ""}, {2, {1}, ""}}, {0, 1, 2}},
      // Shares a: .25 .5 .75 1, b: .75 1; ties go to the earlier run.
      {"even pace by cost", {{0, {10, 10, 10, 10}, "a:"}, {4, {30, 10}, "b:"}}, {0, 1, 2, 4, 3, 5}},
      // A file not read comes right after the file before it in its run.
      {"unread files follow their run", {{0, {0, 10, 0, 10}, "a:"}, {4, {10, 10}, "b:"}}, {0, 1, 2, 4, 3, 5}},
      {"a run with nothing to read goes first", {{0, {8}, "a:"}, {1, {0, 0}, "b:"}}, {1, 2, 0}},
      {"three runs", {{0, {1, 1}, "a:"}, {2, {2}, "b:"}, {3, {1, 1, 1, 1}, "c:"}}, {3, 0, 4, 5, 1, 2, 6}},
      {"a run without a prefix parts its neighbours",
       {{0, {1, 1}, "a:"}, {2, {9}, ""}, {3, {1}, "b:"}, {4, {1}, "c:"}},
       {0, 1, 2, 3, 4}},
      {"a prefix starting another's is not disjoint", {{0, {1, 1}, "a:"}, {2, {1, 1}, "a:b:"}}, {0, 1, 2, 3}},
      {"empty runs", {{0, {}, "a:"}, {0, {3}, "b:"}, {1, {}, ""}}, {0}},
  };
  for (const auto& c : cases) EXPECT_EQ(applyOrder(c.runs), c.order) << c.what;
}

}  // namespace
}  // namespace pendrel::Sync
