// The ordered pool: results in job order, the costliest job of the window first, the window's cost bound, and errors passed back.
#include "core/platform/ordered_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <stdexcept>

namespace pendrel {
namespace {

TEST(OrderedPoolTest, StartsTheCostliestJobOfTheWindowAndReturnsResultsInOrder) {
  // One worker, so the start order is the pool's choice alone.
  const std::vector<std::uint64_t> costs = {1, 5, 2, 9, 1, 1, 7};
  std::mutex lock;
  std::vector<std::size_t> started;
  const auto startedSoFar = [&] {
    const std::lock_guard guard(lock);
    return started;
  };
  OrderedPool<std::size_t> pool(
      costs.size(), 1, 10,
      [&](std::size_t index, const std::atomic<bool>&) {
        const std::lock_guard guard(lock);
        started.push_back(index);
        return index * 10;
      },
      costs);
  // Jobs 0-2 cost 8 together and 3 would make 17: until a result is taken
  // nothing else may start, however long the workers wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(startedSoFar(), (std::vector<std::size_t>{1, 2, 0}));
  for (std::size_t index = 0; index < costs.size(); ++index) EXPECT_EQ(pool.next(), index * 10);
  EXPECT_TRUE(pool.done());
  std::vector<std::size_t> all = startedSoFar();
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(OrderedPoolTest, AJobCostlierThanTheBudgetStillRunsWhenItIsNext) {
  OrderedPool<int> pool(
      3, 4, 2, [](std::size_t index, const std::atomic<bool>&) { return static_cast<int>(index); }, {1, 50, 1});
  for (int index = 0; index < 3; ++index) EXPECT_EQ(pool.next(), index);
}

TEST(OrderedPoolTest, AFailingJobRethrowsWhereItsResultIsTaken) {
  OrderedPool<int> pool(3, 3, 3, [](std::size_t index, const std::atomic<bool>&) {
    if (index == 1) throw std::runtime_error("job 1 failed");
    return static_cast<int>(index);
  });
  EXPECT_EQ(pool.next(), 0);
  EXPECT_THROW(pool.next(), std::runtime_error);
  EXPECT_EQ(pool.next(), 2);
}

}  // namespace
}  // namespace pendrel
