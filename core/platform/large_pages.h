// LargePages: a hint that a large buffer about to be filled be backed by huge pages.
#pragma once

#include <cstddef>

namespace pendrel::LargePages {

// Asks the kernel to back the whole huge pages inside [start, start + bytes)
// with huge pages when they are first touched. Filling hundreds of megabytes
// page by page costs one fault per 4 KiB, which on a virtual machine is far
// dearer than the writing itself. Only a hint: nothing changes when the
// kernel declines it or the range holds no whole huge page.
void prefer(const void* start, std::size_t bytes);

}  // namespace pendrel::LargePages
