// SHA-1: the standard test messages, and bytes that a C string would cut short.
#include "core/platform/sha1.h"

#include <gtest/gtest.h>

#include <string>

namespace pendrel {
namespace {

TEST(SHA1Test, KnownDigests) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {std::string("a\0b", 3), "4a3dec2d1f8245280855c42db0ee4239f917fdb8"},
  };
  for (const auto& [message, digest] : vectors) EXPECT_EQ(SHA1::hex(message), digest) << message.size() << " bytes";
}

}  // namespace
}  // namespace pendrel
