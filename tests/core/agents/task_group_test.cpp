// The task group: every task once, threads told apart, the first failure rethrown and no task started after it.
#include "core/agents/task_group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <tuple>

namespace pendrel {
namespace {

TEST(TaskGroupTest, RunsEveryTaskOnceOnItsThreads) {
  for (const auto& [count, threads, started] :
       {std::tuple<std::size_t, unsigned, unsigned>{1000, 4, 4}, {3, 8, 3}, {0, 8, 0}, {5, 0, 0}}) {
    std::mutex lock;
    std::vector<std::size_t> ran;
    std::atomic<bool> threadOutOfRange = false;
    TaskGroup group(count, threads, [&](std::size_t index, unsigned thread) {
      if (thread >= std::min<std::size_t>(threads, count)) threadOutOfRange = true;
      const std::lock_guard guard(lock);
      ran.push_back(index);
    });
    EXPECT_EQ(group.threads(), started) << count << " tasks, " << threads << " threads";
    group.wait();
    std::sort(ran.begin(), ran.end());
    std::vector<std::size_t> all(threads == 0 ? 0 : count);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    EXPECT_EQ(ran, all) << count << " tasks, " << threads << " threads";
    EXPECT_FALSE(threadOutOfRange);
  }
}

TEST(TaskGroupTest, FirstFailureIsRethrownAndStopsLaterTasks) {
  // One thread takes the tasks in order, so what runs after the failure is known.
  std::vector<std::size_t> ran;
  TaskGroup group(10, 1, [&](std::size_t index, unsigned) {
    ran.push_back(index);
    if (index == 3) throw std::runtime_error("task 3 failed");
    if (index > 3) throw std::logic_error("a later failure");
  });
  EXPECT_THROW(
      {
        try {
          group.wait();
        } catch (const std::runtime_error& error) {
          EXPECT_STREQ(error.what(), "task 3 failed");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_EQ(ran, (std::vector<std::size_t>{0, 1, 2, 3}));
}

TEST(TaskGroupTest, DestroyingWithoutWaitingJoinsAndStartsNoMore) {
  // A millisecond a task: all of them would take half a second on the two threads.
  std::atomic<std::size_t> ran = 0;
  {
    TaskGroup group(1000, 2, [&](std::size_t, unsigned) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++ran;
    });
  }
  const std::size_t after = ran;
  EXPECT_LT(after, 1000u);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ran, after);
}

TEST(TaskGroupTest, ThreadsForItems) {
  for (const auto& [items, threads, least, expected] :
       {std::tuple<std::size_t, unsigned, std::size_t, unsigned>{10000, 8, 2048, 4}, {100, 8, 2048, 1},
        {0, 8, 2048, 1}, {100000, 8, 2048, 8}, {20, 8, 8, 2}, {20, 0, 8, 1}, {5, 3, 0, 3}}) {
    EXPECT_EQ(threadsFor(items, threads, least), expected) << items << " items, " << threads << " threads";
  }
}

}  // namespace
}  // namespace pendrel
