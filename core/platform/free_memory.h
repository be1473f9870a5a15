// FreeMemory: hands the heap's free pages back to the system.
#pragma once

namespace pendrel::FreeMemory {

// A long-lived process that builds large documents on worker threads keeps
// the pages they freed resident, as each thread's heap holds on to them for
// later use; this returns the free pages of every heap to the system. Costs
// a walk over the heaps: call it after a large build, not per allocation.
void release();

// From now on a heap gives back the free memory at its end once that passes
// 128 KiB, as it does at start. Left alone, the bound grows with the largest
// block freed, up to 64 MB for each thread's heap, which release() cannot
// reach. Call it once, before the threads start.
void keepHeapEndsSmall();

}  // namespace pendrel::FreeMemory
