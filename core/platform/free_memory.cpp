// FreeMemory: glibc's trim of every arena, and its trim threshold kept at the start value.
#include "core/platform/free_memory.h"

#include <malloc.h>

namespace pendrel::FreeMemory {

void release() { malloc_trim(0); }

// Setting the threshold also stops glibc from raising it (and the size
// above which blocks are mapped on their own) as large blocks are freed.
void keepHeapEndsSmall() { mallopt(M_TRIM_THRESHOLD, 128 * 1024); }

}  // namespace pendrel::FreeMemory
