// LargePages: madvise(MADV_HUGEPAGE) over the aligned middle of a buffer.
#include "core/platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace pendrel::LargePages {

void prefer(const void* start, std::size_t bytes) {
  constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t from = (begin + huge - 1) & ~(huge - 1);
  const std::uintptr_t to = (begin + bytes) & ~(huge - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace pendrel::LargePages
