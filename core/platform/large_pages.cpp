// LargePages: madvise(MADV_HUGEPAGE) over the aligned middle of a buffer, a heap grown ahead of a large read; MADV_POPULATE_WRITE on a thread.
#include "core/platform/large_pages.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace pendrel::LargePages {

void prefer(const void* start, std::size_t bytes) {
  constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t from = (begin + huge - 1) & ~(huge - 1);
  const std::uintptr_t to = (begin + bytes) & ~(huge - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

void preferForHeap(std::size_t bytes) {
  if (bytes > INT_MAX) bytes = INT_MAX;
  // The heap grows by this pad beyond a request and keeps it when trimmed.
  if (mallopt(M_TOP_PAD, static_cast<int>(bytes)) == 0) return;
  const void* const before = sbrk(0);
  // Requests under the mmap threshold come from the heap: the first that
  // finds its top short grows it by the pad.
  constexpr std::size_t step = std::size_t{64} << 10;
  std::vector<void*> taken;
  taken.reserve(64);
  while (taken.size() < taken.capacity() && sbrk(0) == before) {
    void* const block = std::malloc(step);
    if (block == nullptr) break;
    taken.push_back(block);
  }
  for (void* const block : taken) std::free(block);
  const auto from = reinterpret_cast<std::uintptr_t>(before) + smallHeapHead;
  const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
  if (after > from) prefer(reinterpret_cast<const void*>(from), after - from);
}

namespace {

std::atomic<bool> shortLived = false;

// Whether the kernel refuses address space past its commit limit (overcommit mode 2).
bool strictOvercommit() {
  char mode = '0';
  const int fd = ::open("/proc/sys/vm/overcommit_memory", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool read = ::read(fd, &mode, 1) == 1;
  ::close(fd);
  return read && mode == '2';
}

// The address space this process may still take; the most there is without a limit.
std::size_t addressRoom() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  std::size_t pages = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "re");
  if (statm == nullptr) return 0;
  const bool read = std::fscanf(statm, "%zu", &pages) == 1;
  std::fclose(statm);
  if (!read) return 0;
  const std::size_t used = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

}  // namespace

void markShortLived() { shortLived = true; }

void expectHeap(std::size_t bytes) {
  if (!shortLived || strictOvercommit()) return;
  bytes = std::min(bytes, addressRoom() / 4);
  if (bytes >= smallHeapHead) preferForHeap(bytes);
}

void restartWithHugeHeaps(char** argv) {
  constexpr std::string_view name = "GLIBC_TUNABLES=";
  // A new environment for the new start: setting this one's could race with
  // another thread reading it.
  std::vector<std::string> entries;
  std::string tunables = "glibc.malloc.hugetlb=1";
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    if (!text.starts_with(name)) {
      entries.emplace_back(text);
      continue;
    }
    const std::string_view given = text.substr(name.size());
    if (given.find("glibc.malloc.hugetlb=") != std::string_view::npos) return;
    if (!given.empty()) tunables = std::string(given) + ":" + tunables;
  }
  entries.push_back(std::string(name) + tunables);
  std::vector<char*> environment;
  for (std::string& entry : entries) environment.push_back(entry.data());
  environment.push_back(nullptr);
  // By its resolved path: run as /proc/self/exe it would be listed as "exe".
  char* const self = ::realpath("/proc/self/exe", nullptr);
  if (self == nullptr) return;
  execve(self, argv, environment.data());
  std::free(self);
}

namespace {

std::atomic<char**> restartArguments = nullptr;

}  // namespace

void allowRestart(char** argv) { restartArguments = argv; }

void restartToFill(std::uint64_t bytes) {
  if (bytes < restartWorthwhile) return;
  // Tried once: when the program cannot be run again, this start goes on as it is.
  if (char** const argv = restartArguments.exchange(nullptr)) restartWithHugeHeaps(argv);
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
