// LargePages: hints that a large buffer about to be filled be backed by huge pages, and faulted in ahead of its writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <thread>

namespace pendrel::LargePages {

// Asks the kernel to back the whole huge pages inside [start, start + bytes)
// with huge pages when they are first touched. Filling hundreds of megabytes
// page by page costs one fault per 4 KiB, which on a virtual machine is far
// dearer than the writing itself. Only a hint: nothing changes when the
// kernel declines it or the range holds no whole huge page.
void prefer(const void* start, std::size_t bytes);

// The start of the heap's room that stays on small pages: a command that
// needs no more never waits for a huge page to be cleared, 2 MiB on its first
// touch, which costs more than all of a short command's small-page faults.
inline constexpr std::size_t smallHeapHead = std::size_t{4} << 20;

// Lets the main heap grow into huge pages over its next `bytes`: sets the
// heap that much ahead of its use at once (address space only; pages are
// still taken as they are touched) and hints that range past smallHeapHead.
// A short-lived program that reads hundreds of megabytes of small records
// calls it first: otherwise every 4 KiB of them costs a page fault. The heap
// then keeps that room when memory is freed, so a long-lived program does
// not call it.
void preferForHeap(std::size_t bytes);

// Marks this process as one that ends when its command is done, so that
// expectHeap acts; in a long-lived process it does nothing, as the heap
// would keep the room for good. Call it first.
void markShortLived();

// In a process marked short-lived, about to fill `bytes` of small records
// (a large read sized by its row count): preferForHeap(bytes), unless the
// kernel charges every byte of address space taken (strict overcommit),
// where the room would count as used, and never past a quarter of the
// address space the process may still take (ulimit -v). So a command grows
// its heap by what it is about to use, and a small one by nothing.
void expectHeap(std::size_t bytes);

// Room for `count` items in a list (a vector or a string) not yet written,
// backed by huge pages where the kernel allows.
template <typename List>
void reserve(List& list, std::size_t count) {
  list.reserve(count);
  prefer(list.data(), list.capacity() * sizeof(typename List::value_type));
}

// Runs this program again, with the same arguments, with glibc's heaps on
// huge pages (its tunable glibc.malloc.hugetlb=1, which it reads only when a
// program starts), unless the environment already sets that tunable either
// way. For a short-lived command whose threads each fill tens of megabytes of
// small records in heaps of their own: those heaps grow a few pages at a time,
// and every 4 KiB costs a page fault. Returns only when the program could not
// be run again; this process's environment is never changed.
void restartWithHugeHeaps(char** argv);

// What a command must be about to fill before a restart pays: starting again
// costs a few tens of milliseconds (an unchanged re-sync took 107 ms instead
// of 78), while huge heaps save about a fifth of a first import's time (1.0 s
// instead of 1.2 s for 1.1 GB of history).
inline constexpr std::uint64_t restartWorthwhile = std::uint64_t{256} << 20;

// Lets restartToFill run this program again with these arguments (main's,
// which outlive every call). Without it restartToFill does nothing, so a
// long-lived program and the tests never restart.
void allowRestart(char** argv);

// Called where a command knows that it is about to fill `bytes` (what it will
// read, or the records it will make) and has written nothing yet: from
// restartWorthwhile on, in a program that allowed it, restartWithHugeHeaps,
// once. The new start does again what this one did so far.
void restartToFill(std::uint64_t bytes);

// Faults in the pages of [start, start + bytes) on another thread while the
// caller fills them from the front, so the kernel zeroes them meanwhile
// rather than in the filler's page faults. The contents are not touched.
// Ranges under `worthwhile` are left alone (a thread costs more than their
// faults), as is every range when no thread can be started. The destructor
// waits for the thread: the range must outlive this object.
class Prefault {
 public:
  static constexpr std::size_t worthwhile = std::size_t{8} << 20;

  Prefault(void* start, std::size_t bytes);
  Prefault(const Prefault&) = delete;
  Prefault& operator=(const Prefault&) = delete;

 private:
  std::jthread thread_;
};

}  // namespace pendrel::LargePages
