// Cores: the affinity mask's count, or the machine's when the mask cannot be read.
#include "core/platform/cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace pendrel::Cores {

unsigned usable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
  return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace pendrel::Cores
