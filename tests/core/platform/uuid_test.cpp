// UUID: reading the text form, writing it upper-case, and fresh version 4 identifiers.
#include "core/platform/uuid.h"

#include <gtest/gtest.h>

#include <set>

namespace pendrel {
namespace {

TEST(UUIDTest, ReadsOnlyTheHyphenatedForm) {
  struct Case {
    std::string text;
    bool reads;
  };
  const Case cases[] = {
      {"1F0C9A7E-5B3D-4E21-9A8B-0C1D2E3F4A5B", true},
      {"1f0c9a7e-5b3d-4e21-9a8b-0c1d2e3f4a5b", true},
      {"1f0C9a7E-5B3d-4E21-9a8B-0c1D2e3F4a5B", true},
      {"00000000-0000-0000-0000-000000000000", true},
      {"1F0C9A7E-5B3D-4E21-9A8B-0C1D2E3F4A5", false},    // 35 characters
      {"1F0C9A7E-5B3D-4E21-9A8B-0C1D2E3F4A5B0", false},  // 37 characters
      {"1F0C9A7E5-B3D-4E21-9A8B-0C1D2E3F4A5B", false},   // hyphen moved
      {"1F0C9A7E-5B3D-4E21-9A8B_0C1D2E3F4A5B", false},   // not a hyphen
      {"1F0C9A7G-5B3D-4E21-9A8B-0C1D2E3F4A5B", false},   // not hexadecimal
      {"{1F0C9A7E-5B3D-4E21-9A8B-0C1D2E3F4A5}", false},
      {"1F0C9A7E5B3D4E219A8B0C1D2E3F4A5B", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UUID::parse(c.text).has_value(), c.reads) << c.text;
  }
}

TEST(UUIDTest, ComparesAsValuesAndWritesUpperCase) {
  auto upper = UUID::parse("1F0C9A7E-5B3D-4E21-9A8B-0C1D2E3F4A5B");
  auto lower = UUID::parse("1f0c9a7e-5b3d-4e21-9a8b-0c1d2e3f4a5b");
  auto other = UUID::parse("1F0C9A7E-5B3D-4E21-9A8B-0C1D2E3F4A5C");
  ASSERT_TRUE(upper && lower && other);
  EXPECT_EQ(*upper, *lower);
  EXPECT_NE(*upper, *other);
  EXPECT_EQ(lower->text(), "1F0C9A7E-5B3D-4E21-9A8B-0C1D2E3F4A5B");
  EXPECT_EQ(lower->bytes()[0], 0x1F);
  EXPECT_EQ(lower->bytes()[15], 0x5B);
}

TEST(UUIDTest, RandomIdentifiersAreVersion4AndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    UUID id = UUID::random();
    std::string text = id.text();
    EXPECT_EQ(text[14], '4') << text;
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
    EXPECT_EQ(UUID::parse(text), id);
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
}  // namespace pendrel
