// Root-locale collation: comparison by strength, numeric digit runs, and collation-aware containment.
#include "core/platform/collation.h"

#include <gtest/gtest.h>

#include <unicode/uloc.h>

#include <optional>
#include <string>
#include <vector>

namespace pendrel::unicode {
namespace {

using Strength = Collator::Strength;

int sign(int value) { return (value > 0) - (value < 0); }

TEST(CollationTest, ComparesByStrength) {
  struct Case {
    Strength strength;
    bool numeric;
    const char* a;
    const char* b;
    int expected;
  };
  const Case cases[] = {
      {Strength::primary, false, "Invoice", "invoice", 0},
      {Strength::primary, false, "Café", "cafe", 0},
      {Strength::primary, false, "Straße", "strasse", 0},
      {Strength::primary, false, "mail", "mall", -1},
      {Strength::primary, false, "mail-box", "mailbox", -1},
      {Strength::secondary, false, "Invoice", "invoice", 0},
      {Strength::secondary, false, "cafe", "Café", -1},
      {Strength::tertiary, false, "invoice", "Invoice", -1},
      {Strength::identical, false, "a", "a", 0},
      {Strength::secondary, false, "App 10", "App 2", -1},
      {Strength::secondary, true, "App 2", "App 10", -1},
      {Strength::secondary, true, "app 010", "App 9", 1},
      {Strength::secondary, true, "alpha", "Beta", -1},
  };
  for (const auto& c : cases) {
    const Collator collator(c.strength, c.numeric);
    EXPECT_EQ(sign(collator.compare(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(collator.equal(c.a, c.b), c.expected == 0) << c.a << " vs " << c.b;
  }
}

TEST(CollationTest, ContainsUnderItsStrength) {
  struct Case {
    Strength strength;
    const char* text;
    const char* pattern;
    bool expected;
  };
  const Case cases[] = {
      {Strength::primary, "Safari", "safari", true},
      {Strength::primary, "Visual Studio Code", "STUDIO", true},
      {Strength::primary, "Café Olé", "cafe ole", true},
      {Strength::primary, "com.google.Chrome", "google.chr", true},
      {Strength::primary, "Firefox", "fox ", false},
      {Strength::primary, "Fire", "Firefox", false},
      {Strength::primary, "", "a", false},
      {Strength::primary, "anything", "", true},
      {Strength::secondary, "Café", "cafe", false},
      {Strength::secondary, "Café", "CAFÉ", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Collator(c.strength).contains(c.text, c.pattern), c.expected) << c.text << " / " << c.pattern;
  }
}

TEST(TextSearchTest, FindsByteRangesFromAStartingPoint) {
  struct Case {
    std::string text;
    std::string pattern;
    std::size_t from;
    std::optional<TextSearch::Range> expected;
  };
  using R = TextSearch::Range;
  const std::vector<Case> cases = {
      {"Weekly API review", "api", 0, R{7, 10}},
      {"rapid api", "api", 0, R{1, 4}},
      {"rapid api", "api", 2, R{6, 9}},
      {"rapid api", "api", 7, std::nullopt},
      {"rapid api", "api", 9, std::nullopt},
      {"rapid api", "api", 100, std::nullopt},
      // Offsets count bytes of the UTF-8 text, also past scalars that ICU
      // holds as two UTF-16 units.
      {"😀 Café crème", "CREME", 0, R{11, 17}},
      {"日本語のメモ", "メモ", 0, R{12, 18}},
      {"Café", "cafe", 0, R{0, 5}},
      {"café", "CAFÉ", 0, R{0, 6}},
      {"", "a", 0, std::nullopt},
      {"anything", "", 0, std::nullopt},
      {"Firefox", "fox ", 0, std::nullopt},
  };
  const Collator collator(Strength::primary);
  for (const Case& c : cases) {
    TextSearch search(collator, c.pattern);
    EXPECT_EQ(search.find(SearchText(c.text), c.from), c.expected) << c.text << " / " << c.pattern << " @" << c.from;
  }
}

// One prepared search serves texts of any length one after the other, and
// each text can be searched by several patterns.
TEST(TextSearchTest, ReusesOneSearchAcrossTexts) {
  const Collator collator(Strength::primary);
  TextSearch standup(collator, "standup");
  TextSearch notes(collator, "notes");
  const SearchText long_text("Daily STANDUP notes – a long title to be searched twice");
  const SearchText short_text("stand");
  const SearchText other("Standup");
  EXPECT_EQ(standup.find(long_text), (TextSearch::Range{6, 13}));
  EXPECT_EQ(notes.find(long_text), (TextSearch::Range{14, 19}));
  EXPECT_EQ(standup.find(short_text), std::nullopt);
  EXPECT_EQ(standup.find(other), (TextSearch::Range{0, 7}));
  EXPECT_EQ(standup.find(long_text, 7), std::nullopt);
}

TEST(TextSearchTest, ReadsIllFormedBytesAsReplacementCharacters) {
  const SearchText text("ab\xFF" "cd");
  EXPECT_EQ(text.text(), "ab\uFFFDcd");
  TextSearch search(Collator(Strength::primary), "CD");
  EXPECT_EQ(search.find(text), (TextSearch::Range{5, 7}));
}

// The default locale must not change any answer: under Turkish rules the
// letters I and i are different letters (I pairs with the dotless ı).
TEST(CollationTest, IgnoresTheDefaultLocale) {
  const std::string saved = uloc_getDefault();
  UErrorCode status = U_ZERO_ERROR;
  uloc_setDefault("tr_TR", &status);
  ASSERT_TRUE(U_SUCCESS(status));
  const bool equal = Collator(Strength::primary).equal("INVOICE", "invoice");
  uloc_setDefault(saved.c_str(), &status);
  EXPECT_TRUE(equal);
}

}  // namespace
}  // namespace pendrel::unicode
