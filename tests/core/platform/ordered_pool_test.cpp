// The ordered pool: results in job order, the costliest job of the window first, the window's cost bound, and errors passed back.
#include "core/platform/ordered_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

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

TEST(OrderedPoolTest, SlicesCoverTheRangeOnceAndArriveInOrder) {
  struct Case {
    std::size_t count;
    std::size_t size;
    unsigned workers;
    bool onCaller;
  };
  for (const Case& c : {Case{0, 4, 4, true}, Case{3, 4, 4, true}, Case{4, 4, 4, true}, Case{9, 4, 1, true},
                        Case{9, 4, 4, false}, Case{100, 7, 3, false}}) {
    const auto caller = std::this_thread::get_id();
    std::atomic<bool> allOnCaller = true;
    std::vector<std::size_t> seen;
    inSlices(
        c.count, c.size, c.workers,
        [&](std::size_t from, std::size_t to) {
          if (std::this_thread::get_id() != caller) allOnCaller = false;
          std::vector<std::size_t> items;
          for (std::size_t n = from; n < to; ++n) items.push_back(n);
          EXPECT_LE(items.size(), c.size);
          return items;
        },
        [&](std::vector<std::size_t>&& items) { seen.insert(seen.end(), items.begin(), items.end()); });
    std::vector<std::size_t> all(c.count);
    for (std::size_t n = 0; n < c.count; ++n) all[n] = n;
    EXPECT_EQ(seen, all) << c.count << " by " << c.size;
    EXPECT_EQ(allOnCaller, c.onCaller) << c.count << " by " << c.size;
  }
}

}  // namespace
}  // namespace pendrel
