// Root-locale collation: comparison by strength, numeric digit runs, and collation-aware containment.
#include "core/platform/collation.h"

#include <gtest/gtest.h>

#include <unicode/uloc.h>

#include <string>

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
