// FreeMemory: hands the heap's free pages back to the system.
#pragma once

namespace pendrel::FreeMemory {

// A long-lived process that builds large documents on worker threads keeps
// the pages they freed resident, as each thread's heap holds on to them for
// later use; this returns the free pages of every heap to the system. Costs
// a walk over the heaps: call it after a large build, not per allocation.
void release();

}  // namespace pendrel::FreeMemory
