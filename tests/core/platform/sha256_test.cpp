// SHA-256: the standard test messages, and bytes that a C string would cut short.
#include "core/platform/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace pendrel {
namespace {

struct Vector {
  std::string message;
  std::string digest;
};

TEST(SHA256Test, KnownDigests) {
  const Vector vectors[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {std::string(1, '\0'), "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d"},
      {std::string("a\0b", 3), "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138"},
  };
  for (const auto& vector : vectors) {
    EXPECT_EQ(SHA256::hex(vector.message), vector.digest) << vector.message.size() << " bytes";
  }
}

TEST(SHA256Test, DigestBytesMatchTheirHexText) {
  const auto bytes = SHA256::digest("abc");
  EXPECT_EQ(bytes.front(), 0xba);
  EXPECT_EQ(bytes.back(), 0xad);
}

}  // namespace
}  // namespace pendrel
