// Heap counting for the memory benchmarks: bytes in use and their peak.
// Include in one source of a benchmark program only, which then runs on one
// thread (the counters are plain).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {
long long inUse = 0;
long long peak = 0;
}  // namespace

// Neither side is inlined: the compiler would otherwise pair the malloc and
// free inside them with the callers' new and delete, and warn of bounds and
// mismatched frees that are not.
[[gnu::noinline]] void* operator new(std::size_t size) {
  void* block = std::malloc(size + 16);
  if (!block) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  inUse += static_cast<long long>(size);
  peak = std::max(peak, inUse);
  return static_cast<char*>(block) + 16;
}
[[gnu::noinline]] void operator delete(void* pointer) noexcept {
  if (!pointer) return;
  void* block = static_cast<char*>(pointer) - 16;
  inUse -= static_cast<long long>(*static_cast<std::size_t*>(block));
  std::free(block);
}
[[gnu::noinline]] void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }

