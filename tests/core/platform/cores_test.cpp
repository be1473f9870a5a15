// Cores: the processors a thread's affinity leaves it.
#include "core/platform/cores.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

namespace pendrel {
namespace {

TEST(CoresTest, CountsWhatTheAffinityAllows) {
  const unsigned all = Cores::usable();
  EXPECT_GE(all, 1u);
  unsigned pinned = 0;
  std::thread([&] {
    cpu_set_t set;
    sched_getaffinity(0, sizeof set, &set);
    int first = 0;
    while (!CPU_ISSET(first, &set)) ++first;
    CPU_ZERO(&set);
    CPU_SET(first, &set);
    ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
    pinned = Cores::usable();
  }).join();
  EXPECT_EQ(pinned, 1u);
  EXPECT_EQ(Cores::usable(), all);
}

}  // namespace
}  // namespace pendrel
