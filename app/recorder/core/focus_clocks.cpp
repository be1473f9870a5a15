// FocusClocks: the system's wall and monotonic clocks.
#include "app/recorder/core/focus_clocks.h"

#include <time.h>

namespace pendrel {
namespace {

std::chrono::nanoseconds monotonicUptime() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

FocusClocks FocusClocks::system() {
  return {[] { return std::chrono::system_clock::now(); }, monotonicUptime};
}

}  // namespace pendrel
