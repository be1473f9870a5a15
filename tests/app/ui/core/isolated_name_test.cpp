// Names isolated for the sentences they stand in, only where their direction could reorder the words around them.
#include "app/ui/kit/core/isolated_name.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

TEST(IsolatedNameTest, IsolatesRightToLeftNamesAndDirectionControlsOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"Acme", "Acme"},
      {"A & B <b>", "A & B <b>"},
      {"2024 \u00b7 v1.2", "2024 \u00b7 v1.2"},
      {"", ""},
      {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"},
      {"\u05e4\u05e8\u05d5\u05d9\u05e7\u05d8 \u05d0\u05dc\u05e4\u05d0", "\u2068\u05e4\u05e8\u05d5\u05d9\u05e7\u05d8 \u05d0\u05dc\u05e4\u05d0\u2069"},
      {"Site \u0645\u0648\u0642\u0639", "\u2068Site \u0645\u0648\u0642\u0639\u2069"},
      // An override left open in a name ends with the name.
      {"evil\u202etxt.exe", "\u2068evil\u202etxt.exe\u2069"},
      {"a\u2067b", "\u2068a\u2067b\u2069"},
      // Ill-formed bytes are left as they are.
      {"bad\xff", "bad\xff"},
  };
  for (const auto& [name, shown] : cases) EXPECT_EQ(isolatedName(name), shown) << name;
}

}  // namespace
}  // namespace pendrel
