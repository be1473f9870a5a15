// Tests for the ICU regular-expression wrapper.
#include "core/platform/unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace pendrel::unicode {
namespace {

TEST(Regex, RefusesInvalidPatterns) {
  for (std::string pattern : {"(", "[a", "a{2,1}", "(?<=a+)b", "*", "\xFF"}) {
    EXPECT_FALSE(Regex::compile(pattern).has_value()) << testing::PrintToString(pattern);
    EXPECT_THROW(Regex::fixed(pattern), std::logic_error) << testing::PrintToString(pattern);
  }
}

TEST(Regex, SearchAndWholeMatch) {
  struct Case {
    std::string pattern;
    std::string text;
    bool caseInsensitive;
    bool found;
    bool whole;
  };
  const std::vector<Case> cases = {
      {"b", "abc", false, true, false},
      {"abc", "abc", false, true, true},
      {"\\A[0-9]+ new items?\\z", "3 New Items", true, true, true},
      {"\\A[0-9]+ new items?\\z", "3 New Items", false, false, false},
      // "$" also matches before a final line feed; "\z" does not.
      {"^abc$", "abc\n", false, true, false},
      {"\\Aabc\\z", "abc\n", false, false, false},
      // Look-behind works.
      {"(?<=\\$)[0-9]+", "cost $12", false, true, false},
      {"(?<=\\$)[0-9]+", "cost 12", false, false, false},
      // \d is any decimal digit; [0-9] is ASCII only.
      {"\\d", "\u0663", false, true, true},
      {"[0-9]", "\u0663", false, false, false},
      // Case-insensitive matching uses full Unicode case.
      {"straße", "STRASSE", true, true, true},
      {"émile", "ÉMILE", true, true, true},
      // Alternation still has to cover the whole text for a whole match.
      {"a|ab", "ab", false, true, true},
      {"", "", false, true, true},
      {"\\s+thinking$", "opus  thinking", false, true, false},
  };
  for (const Case& c : cases) {
    Regex regex = Regex::fixed(c.pattern, {.caseInsensitive = c.caseInsensitive});
    EXPECT_EQ(regex.search(c.text), c.found) << c.pattern << " in " << c.text;
    EXPECT_EQ(regex.matchesWhole(c.text), c.whole) << c.pattern << " on " << c.text;
  }
}

TEST(Regex, FirstMatchGivesByteRangeAndGroups) {
  Regex regex = Regex::fixed("é([0-9]+)(x)?(?:-([a-z]+))?");
  std::optional<RegexMatch> match = regex.firstMatch("ééé12-ab rest");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->begin, 4u);  // after two two-byte "é"
  EXPECT_EQ(match->end, 11u);
  ASSERT_EQ(match->groups.size(), 4u);
  EXPECT_EQ(match->groups[0], "é12-ab");
  EXPECT_EQ(match->groups[1], "12");
  EXPECT_EQ(match->groups[2], std::nullopt);
  EXPECT_EQ(match->groups[3], "ab");
}

TEST(Regex, FirstMatchFromAnOffset) {
  Regex regex = Regex::fixed("[0-9]+");
  const std::string text = "a1 b22 c333";
  struct Case {
    std::size_t from;
    std::optional<std::string> found;
  };
  const std::vector<Case> cases = {{0, "1"}, {2, "22"}, {5, "2"}, {8, "333"}, {11, std::nullopt}, {50, std::nullopt}};
  for (const Case& c : cases) {
    std::optional<RegexMatch> match = regex.firstMatch(text, c.from);
    EXPECT_EQ(match ? match->groups[0] : std::nullopt, c.found) << "from " << c.from;
  }
  EXPECT_FALSE(Regex::fixed("x").firstMatch(text));
}

TEST(Regex, AllMatchesAndReplaceAll) {
  Regex runs = Regex::fixed("[-.\\s]+");
  std::vector<RegexMatch> matches = runs.allMatches("gpt 4.1--mini");
  ASSERT_EQ(matches.size(), 3u);
  EXPECT_EQ(matches[1].begin, 5u);
  EXPECT_EQ(matches[2].groups[0], "--");

  struct Case {
    std::string pattern;
    std::string text;
    std::string replacement;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"[-.\\s]+", "gpt 4.1--mini", "-", "gpt-4-1-mini"},
      {"\\[[^\\]]*\\]", "claude [beta] x [1m]", "", "claude  x "},
      {"\\A\\([0-9]+\\) +", "(3) general (2) ", "", "general (2) "},
      {"a", "bbb", "x", "bbb"},
      // The replacement is literal: no group references.
      {"(b)", "abc", "$1\\", "a$1\\c"},
      {"ß", "Maße und Masse", "ss", "Masse und Masse"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Regex::fixed(c.pattern).replaceAll(c.text, c.replacement), c.expected) << c.pattern << " on " << c.text;
  }
}

TEST(Regex, OneCompiledPatternServesManyThreads) {
  const Regex regex = Regex::fixed("\\A([a-z]+)-([0-9]+)\\z");
  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        const std::string number = std::to_string(t * 1000 + i);
        std::optional<RegexMatch> match = regex.firstMatch("name-" + number);
        if (!match || match->groups[2] != number || regex.matchesWhole("name-" + number + "x")) ++failures[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace pendrel::unicode
