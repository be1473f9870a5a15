// Tests for typed-text trimming, message quoting and scalar-order comparison.
#include "core/engine/base/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace pendrel {
namespace {

TEST(PythonStripped, StripsWhiteSpaceAndSeparatorControlsAtBothEnds) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"  a  ", "a"},
      {"\t\r\n\v\f", ""},
      {"\x1c\x1d a b \x1e\x1f", "a b"},
      {"\u00A0x\u3000", "x"},
      {"\u0085x\u2029\u202F", "x"},
      {"a\x1c  b", "a\x1c  b"},        // nothing inside changes
      {"\x1b x \x7f", "\x1b x \x7f"},  // other controls stay
      {"\u200Bx\uFEFF", "\u200Bx\uFEFF"},
      {"", ""},
      {"\x1f", ""},
      {"  é  ", "é"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pythonStripped(c.text), c.expected) << testing::PrintToString(c.text);
    EXPECT_EQ(pythonBlank(c.text), c.expected.empty()) << testing::PrintToString(c.text);
  }
}

TEST(PythonBlank, JudgesEveryByteAsTheTrimmingDoes) {
  // The blank test reads ASCII without the Unicode tables: each byte, alone
  // and behind a strippable prefix, must be judged as the trimming judges it.
  for (int byte = 0; byte < 256; ++byte) {
    for (const std::string prefix : {"", " \u00A0"}) {
      const std::string text = prefix + std::string(1, static_cast<char>(byte));
      EXPECT_EQ(pythonBlank(text), pythonStripped(text).empty()) << testing::PrintToString(text);
    }
  }
}

TEST(PythonRepr, QuotesAndEscapes) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"abc", "'abc'"},
      {"", "''"},
      {"it's", "\"it's\""},
      {"it's \"x\"", "'it\\'s \"x\"'"},
      {"say \"hi\"", "'say \"hi\"'"},
      {"it's\n", "\"it's\\n\""},
      {"a\tb\rc\nd", "'a\\tb\\rc\\nd'"},
      {"a\\b", "'a\\\\b'"},
      {"\x7f", "'\\x7f'"},
      {std::string("\0\x1b\x1f", 3), "'\\x00\\x1b\\x1f'"},
      {"caf\u00e9 \U0001F600 \u0085", "'caf\u00e9 \U0001F600 \u0085'"},
      {"2024\u201101\u201101", "'2024\u201101\u201101'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pythonRepr(c.text), c.expected) << testing::PrintToString(c.text);
  }
}

TEST(PyEqual, ComparesOptionalTextsByScalars) {
  struct Case {
    std::optional<std::string> a;
    std::optional<std::string> b;
    bool equal;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, true},
      {"", std::nullopt, false},
      {std::nullopt, "", false},
      {"", "", true},
      {"\u00e9", "\u00e9", true},
      {"\u00e9", "e\u0301", false},  // canonically equivalent, yet different texts
      {"a", "A", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pyEqual(c.a, c.b), c.equal) << testing::PrintToString(c.a) << " vs " << testing::PrintToString(c.b);
  }
}

TEST(PyLess, OrdersByScalarValue) {
  struct Case {
    std::string a;
    std::string b;
    bool less;
  };
  const std::vector<Case> cases = {
      {"B", "a", true},
      {"a", "B", false},
      {"a", "ab", true},
      {"ab", "a", false},
      {"a", "a", false},
      {"", "a", true},
      {"", "", false},
      {"z", "\u00e9", true},               // bytes above 0x7F sort after ASCII
      {"\uFFFF", "\U0001F600", true},      // scalar order, not UTF-16 unit order
      {"e\u0301", "\u00e9", true},         // U+0065 before U+00E9
      {"\u00e9", "e\u0301", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pyLess(c.a, c.b), c.less) << c.a << " < " << c.b;
  }
}

TEST(ShellWord, ReadsBackAsOneWord) {
  EXPECT_EQ(shellWord(""), "''");
  EXPECT_EQ(shellWord("plain"), "'plain'");
  EXPECT_EQ(shellWord("it's here"), "'it'\\''s here'");
  for (const std::string& text : {std::string("/home/sam/My Ledgers/sam's ledger"), std::string("a'b''c"),
                                  std::string("$HOME `x` \\ \"q\" \n%"), std::string()}) {
    const auto run = test::runProgram({"/bin/sh", "-c", "printf '%s' " + shellWord(text)});
    EXPECT_EQ(run.out, text);
  }
}

}  // namespace
}  // namespace pendrel
