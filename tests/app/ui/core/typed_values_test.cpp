#include "app/ui/kit/core/typed_values.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

TEST(TypedValues, AnAmountIsAsciiDigitsWithAtMostTwoDecimalsAndACommaForThePoint) {
  struct Case {
    const char* text;
    std::optional<std::string> amount;
  };
  const Case cases[] = {
      {"12", "12"},
      {" 12,5 ", "12.5"},
      {"0.05", "0.05"},
      {"007", "007"},
      {"9.99\n", "9.99"},
      {"\t1,25\r\n", "1.25"},
      {"0", "0"},
      {"12.", std::nullopt},
      {".5", std::nullopt},
      {"12.345", std::nullopt},
      {"1,234.56", std::nullopt},  // becomes 1.234.56
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {"1 000", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"1e2", std::nullopt},
      {"12..5", std::nullopt},
      {"\u0661\u0662", std::nullopt},       // Arabic-Indic digits
      {"\uFF11\uFF12", std::nullopt},       // full-width digits
      {"12\u00A0", "12"},                   // a no-break space is trimmed like any other
      {"\u20031.5\u3000", "1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(normalizedAmount(c.text), c.amount);
  }
}

TEST(TypedValues, TrimmingRemovesTheToolkitsWhiteSpaceAtBothEndsOnly) {
  struct Case {
    const char* text;
    const char* trimmed;
  };
  const Case cases[] = {
      {"  Acme \n", "Acme"},
      {" Harbour Lights ", "Harbour Lights"},
      {" \t\r\n\v\f ", ""},
      {"", ""},
      {"\u0085Acme\u2028", "Acme"},
      {"\u00A0\u1680\u2000\u200A\u202F\u205F\u3000x\u2029", "x"},
      // Python's extra separators U+001C to U+001F are not white space here.
      {"\x1C" "Acme\x1F", "\x1C" "Acme\x1F"},
      // Neither are the zero-width space and U+180E.
      {"\u200BAcme\u180E", "\u200BAcme\u180E"},
      {"  \u00E9t\u00E9  ", "\u00E9t\u00E9"},
      // Malformed bytes stop the trimming and stay.
      {" \xC3 ", "\xC3"},
      {"\xA0 x", "\xA0 x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(trimmed(c.text), c.trimmed);
  }
}

}  // namespace
}  // namespace pendrel
