// fullMatch: a pattern must cover the whole text.
#include "core/platform/full_match.h"

#include <gtest/gtest.h>

#include <string>

namespace pendrel {
namespace {

TEST(FullMatchTest, MatchesOnlyWholeTexts) {
  const std::string label = "[A-Za-z0-9 _-]{1,40}";
  const std::string number = "[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?";
  struct Case {
    std::string pattern;
    std::string text;
    bool expected;
  };
  const Case cases[] = {
      {"[0-9]+", "12", true},
      {"[0-9]+", "12a", false},
      {"[0-9]+", "a12", false},
      {"[0-9]+", "12\n", false},
      {"a|b", "ab", false},
      {"a|b", "b", true},
      {label, "Work laptop", true},
      {label, std::string(40, 'x'), true},
      {label, std::string(41, 'x'), false},
      {label, "", false},
      {label, "Work/laptop", false},
      {number, "1.5e-3", true},
      {number, "1.", false},
      {"[a-zA-Z0-9_-]{1,512}", "harness_id-2", true},
      {"(", "(", false},
      {"[0-9]+", "١٢", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fullMatch(c.pattern, c.text), c.expected) << c.pattern << " on " << c.text;
  }
}

}  // namespace
}  // namespace pendrel
