// The ordered pool: results in job order, the order jobs start in, the window's cost bound, and errors passed back.
#include "core/platform/ordered_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <semaphore>
#include <stdexcept>
#include <thread>
#include <vector>

namespace pendrel {
namespace {

// The jobs a pool has started, in the order it started them.
class StartLog {
 public:
  void add(std::size_t index) {
    const std::lock_guard guard(lock_);
    started_.push_back(index);
  }
  std::vector<std::size_t> get() {
    const std::lock_guard guard(lock_);
    return started_;
  }
  // Waits until `count` jobs have started, or ten seconds have passed.
  void waitForCount(std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (get().size() < count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

 private:
  std::mutex lock_;
  std::vector<std::size_t> started_;
};

TEST(OrderedPoolTest, StartsTheWindowInOrderAndLongJobsByTheirLeadAndReturnsResultsInOrder) {
  struct Case {
    std::vector<std::uint64_t> costs;
    std::uint64_t budget;
    std::uint64_t lead;
    // What starts before any result is taken.
    std::vector<std::size_t> started;
  };
  const Case cases[] = {
      // Jobs 0-2 cost 8 together and 3 would make 17: until a result is taken
      // nothing else may start, however long the workers wait.
      {{1, 5, 2, 9, 1, 1, 7}, 10, 0, {0, 1, 2}},
      // Jobs 4 and 7 lie past the window, but no further from the head than
      // twice their cost: they start before the window's job 3, 4 first as
      // it is due as early. Jobs 5 and 6 must wait.
      {{1, 1, 1, 1, 20, 1, 1, 30}, 4, 2, {0, 1, 2, 4, 7, 3}},
  };
  for (const Case& c : cases) {
    StartLog log;
    // One worker, so the start order is the pool's choice alone.
    OrderedPool<std::size_t> pool(
        c.costs.size(), 1, c.budget,
        [&](std::size_t index, const std::atomic<bool>&) {
          log.add(index);
          return index * 10;
        },
        c.costs, c.lead);
    log.waitForCount(c.started.size());
    // A job that may not start yet would have started by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(log.get(), c.started);
    for (std::size_t index = 0; index < c.costs.size(); ++index) EXPECT_EQ(pool.next(), index * 10);
    EXPECT_TRUE(pool.done());
    std::vector<std::size_t> all = log.get();
    std::sort(all.begin(), all.end());
    std::vector<std::size_t> each(c.costs.size());
    for (std::size_t index = 0; index < each.size(); ++index) each[index] = index;
    EXPECT_EQ(all, each);
  }
}

TEST(OrderedPoolTest, TheNextResultsJobStartsBeforeAJobDueEarlier) {
  // Jobs 0, 2 and 3 are due at once, job 1 once job 0 is taken. Job 2 runs
  // while job 0 is taken; then job 1, which the taker now waits for, goes
  // before job 3, due earlier.
  std::binary_semaphore first(0);
  std::binary_semaphore third(0);
  StartLog log;
  OrderedPool<std::size_t> pool(
      4, 1, 6,
      [&](std::size_t index, const std::atomic<bool>&) {
        log.add(index);
        if (index == 0) first.acquire();
        if (index == 2) third.acquire();
        return index;
      },
      {5, 1, 100, 100}, 2);
  log.waitForCount(1);
  first.release();
  log.waitForCount(2);
  EXPECT_EQ(pool.next(), 0u);
  third.release();
  for (std::size_t index = 1; index < 4; ++index) EXPECT_EQ(pool.next(), index);
  EXPECT_EQ(log.get(), (std::vector<std::size_t>{0, 2, 1, 3}));
}

TEST(OrderedPoolTest, EveryJobATakenResultLetsStartGetsAWorkerAtOnce) {
  // Job 0 fills the window alone, and the other workers go to sleep while it
  // runs; taking its result lets jobs 1-4 start. Each of those waits to see
  // all four running, which happens only if every sleeping worker is woken.
  std::binary_semaphore first(0);
  std::mutex lock;
  std::condition_variable arrived;
  std::size_t running = 0;
  OrderedPool<bool> pool(
      5, 4, 4,
      [&](std::size_t index, const std::atomic<bool>&) {
        if (index == 0) {
          first.acquire();
          return true;
        }
        std::unique_lock guard(lock);
        ++running;
        arrived.notify_all();
        return arrived.wait_for(guard, std::chrono::seconds(10), [&] { return running == 4; });
      },
      {4, 1, 1, 1, 1});
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  first.release();
  for (std::size_t index = 0; index < 5; ++index) EXPECT_EQ(pool.next(), true) << "job " << index;
}

// A job waiting for the taker through lendWhile gives its worker's place to
// another thread: with one worker, job 0 waits for job 1 to have run, which
// would never start otherwise. The place is lent, not added: jobs that do not
// wait still run one at a time.
TEST(OrderedPoolTest, AJobWaitingThroughLendWhileLetsTheNextStart) {
  std::mutex lock;
  std::condition_variable changed;
  bool secondRan = false;
  std::atomic<int> running = 0;
  std::atomic<int> most = 0;
  using Pool = OrderedPool<int>;
  Pool pool(4, 1, 4, [&](std::size_t index, const Pool::Running& worker) {
    if (index == 0) {
      bool seen = false;
      worker.lendWhile([&] {
        std::unique_lock guard(lock);
        seen = changed.wait_for(guard, std::chrono::seconds(10), [&] { return secondRan; });
      });
      return seen ? 0 : -1;
    }
    const int now = ++running;
    most = std::max(most.load(), now);
    if (index == 1) {
      const std::lock_guard guard(lock);
      secondRan = true;
      changed.notify_all();
    }
    --running;
    return static_cast<int>(index);
  });
  for (int index = 0; index < 4; ++index) EXPECT_EQ(pool.next(), index);
  EXPECT_EQ(most.load(), 1);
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
