// FreeMemory: glibc's trim of every arena.
#include "core/platform/free_memory.h"

#include <malloc.h>

namespace pendrel::FreeMemory {

void release() { malloc_trim(0); }

}  // namespace pendrel::FreeMemory
