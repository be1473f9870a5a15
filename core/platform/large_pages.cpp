// LargePages: madvise(MADV_HUGEPAGE) over the aligned middle of a buffer; MADV_POPULATE_WRITE on a thread.
#include "core/platform/large_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <system_error>

namespace pendrel::LargePages {

void prefer(const void* start, std::size_t bytes) {
  constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t from = (begin + huge - 1) & ~(huge - 1);
  const std::uintptr_t to = (begin + bytes) & ~(huge - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

Prefault::Prefault(void* start, std::size_t bytes) {
  if (bytes < worthwhile) return;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(start) & ~(page - 1);
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(start) + bytes;
  try {
    thread_ = std::jthread([begin, end] {
      // Older kernels refuse the advice; the filler then faults as before.
      madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
    });
  } catch (const std::system_error&) {
    // No thread to spare: the pages fault in as they are filled, as without this.
  }
}

}  // namespace pendrel::LargePages
