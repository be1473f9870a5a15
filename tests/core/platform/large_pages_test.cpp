// LargePages: the hints leave a buffer's contents as they are, while it is being filled too.
#include "core/platform/large_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pendrel {
namespace {

TEST(LargePagesTest, FaultingInAheadKeepsWhatIsWrittenAndWhatWasThere) {
  for (const std::size_t size : {std::size_t{4096}, LargePages::Prefault::worthwhile * 3}) {
    std::vector<std::uint64_t> buffer(size / sizeof(std::uint64_t));
    const std::size_t half = buffer.size() / 2;
    for (std::size_t i = half; i < buffer.size(); ++i) buffer[i] = i * 7;
    {
      LargePages::prefer(buffer.data(), size);
      const LargePages::Prefault prefault(buffer.data(), size);
      for (std::size_t i = 0; i < half; ++i) buffer[i] = i * 3;
    }
    for (std::size_t i = 0; i < buffer.size(); ++i) {
      ASSERT_EQ(buffer[i], i < half ? i * 3 : i * 7) << size << " at " << i;
    }
  }
}

}  // namespace
}  // namespace pendrel
