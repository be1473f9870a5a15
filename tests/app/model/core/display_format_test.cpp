// Display texts in an English and a comma-decimal locale, with the rounding edges of each.
#include "app/model/core/display_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace pendrel {
namespace {

constexpr std::string_view english = "en_US";
constexpr std::string_view german = "de_DE";
// ICU writes a no-break space between a German amount and its currency.
const std::string nbsp = "\u00a0";

TEST(DisplayFormatTest, ProviderNamesMatchExactly) {
  const std::pair<std::string, std::string> cases[] = {
      {"claude", "Claude Code"},   {"dsh", "DeepSeek Harness"}, {"pi", "pi"},
      {"codex", "Codex"},          {"hermes", "Hermes Agent"},   {"copilot", "GitHub Copilot CLI"},
      {"zcode", "ZCode"},          {"grok", "Grok Build"},       {"aider", "aider"},
      {"Codex", "Codex"},          {"CLAUDE", "CLAUDE"},         {"claude ", "claude "},
      {"", ""},
  };
  for (const auto& [identifier, name] : cases) EXPECT_EQ(providerName(identifier), name) << identifier;
}

TEST(DisplayFormatTest, TokenCounts) {
  struct Case {
    std::int64_t count;
    std::string english;
    std::string german;
  };
  const Case cases[] = {
      {0, "0", "0"},
      {999, "999", "999"},
      {-2500, "-2,500", "-2.500"},
      {1000, "1K", "1K"},
      {1234, "1.2K", "1,2K"},
      {15000, "15K", "15K"},
      // Ties go to the even digit on the exact quotient: 1.05 is not the double above it.
      {1050, "1K", "1K"},
      {1150, "1.2K", "1,2K"},
      {1250, "1.2K", "1,2K"},
      {1251, "1.3K", "1,3K"},
      // Rounding may reach a thousand; the unit stays.
      {999999, "1,000K", "1.000K"},
      {1000000, "1M", "1M"},
      {1234567, "1.23M", "1,23M"},
      {1235000, "1.24M", "1,24M"},
      {1245000, "1.24M", "1,24M"},
      {999999999, "1,000M", "1.000M"},
      {2500000000, "2.5B", "2,5B"},
      {std::numeric_limits<std::int64_t>::max(), "9,223,372,036.85B", "9.223.372.036,85B"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808", "-9.223.372.036.854.775.808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tokensText(c.count, english), c.english) << c.count;
    EXPECT_EQ(tokensText(c.count, german), c.german) << c.count;
  }
}

TEST(DisplayFormatTest, HoursAsMinutesAndHours) {
  struct Case {
    std::optional<std::string> hours;
    std::string text;
  };
  const Case cases[] = {
      {std::nullopt, "—"},
      {"abc", "—"},
      {"", "—"},
      {"0", "0 min"},
      {"-0", "0 min"},
      {"0.0000", "0 min"},
      {"0.004", "< 1 min"},
      {"1E-300", "< 1 min"},
      {"0.25", "15 min"},
      {"0.99", "59 min"},
      {"0.995", "1 h"},
      {"1", "1 h"},
      {"1.5000", "1 h 30 min"},
      {"2.9999", "3 h"},
      {"-0.5", "-30 min"},
      {"-2", "-120 min"},
      // Halves of a minute go away from zero.
      {"0.025", "2 min"},
      {"-0.025", "-2 min"},
      {"0.0083333", "< 1 min"},
      {"0.0083334", "1 min"},
      {".5", "30 min"},
      {"1e1", "10 h"},
      {"+1.25", "1 h 15 min"},
      {"25.0166", "25 h 1 min"},
      // Read as a double: 1770 s as hours is 29.5 minutes there, though not in exact decimals.
      {"0.49166666666666664", "30 min"},
      {"-0.49166666666666664", "-30 min"},
      // Minutes a 64-bit integer holds either way, and ones it does not.
      {"1.5e17", "150000000000000000 h"},
      {"-1.5e17", "-9000000000000000000 min"},
      {"1.6e17", "—"},
      {"-1.6e17", "—"},
      {"1e307", "—"},
      {"1e400", "—"},
      {"-1e400", "—"},
      {"1e99999", "—"},
      // Texts that are no plain decimal number, whatever a looser reader makes of them.
      {"inf", "—"},
      {"-infinity", "—"},
      {"nan", "—"},
      {"0x1p3", "—"},
      {" 1", "—"},
      {"1 ", "—"},
      {"1_000", "—"},
      {"1,5", "—"},
      {"1.2.3", "—"},
      {"e5", "—"},
      {"-", "—"},
  };
  for (const Case& c : cases) EXPECT_EQ(hoursText(c.hours), c.text) << c.hours.value_or("(absent)");
}

TEST(DisplayFormatTest, MoneyStaysExact) {
  struct Case {
    std::string amount;
    std::string currency;
    std::string english;
    std::string german;
  };
  const Case cases[] = {
      {"12.5", "USD", "$12.50", "12,50" + nbsp + "$"},
      {"1234.567", "USD", "$1,234.57", "1.234,57" + nbsp + "$"},
      {"1234.567", "EUR", "€1,234.57", "1.234,57" + nbsp + "€"},
      // Half to even on the decimal itself; as a double 1234.565 lies below the tie.
      {"1234.565", "USD", "$1,234.56", "1.234,56" + nbsp + "$"},
      {"1234.575", "USD", "$1,234.58", "1.234,58" + nbsp + "$"},
      {"0.005", "USD", "$0.00", "0,00" + nbsp + "$"},
      {"0.015", "USD", "$0.02", "0,02" + nbsp + "$"},
      {"-3.10", "USD", "-$3.10", "-3,10" + nbsp + "$"},
      {"1500.4", "JPY", "¥1,500", "1.500" + nbsp + "¥"},
      {"12345678901234567890.125", "USD", "$12,345,678,901,234,567,890.12",
       "12.345.678.901.234.567.890,12" + nbsp + "$"},
      {"1e3", "USD", "$1,000.00", "1.000,00" + nbsp + "$"},
      {"", "USD", "—", "—"},
      {"abc", "USD", "—", "—"},
      {"12abc", "USD", "—", "—"},
      {" 12", "USD", "—", "—"},
      {"1,5", "EUR", "—", "—"},
      {"nan", "EUR", "—", "—"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(costText(c.amount, c.currency, english), c.english) << c.amount << " " << c.currency;
    EXPECT_EQ(costText(c.amount, c.currency, german), c.german) << c.amount << " " << c.currency;
  }
}

// A code that is no ISO currency still shows the amount, never an error.
TEST(DisplayFormatTest, MoneyInACodeICUCannotUse) {
  EXPECT_EQ(costText("1234.5", "EURO", english), "1,234.50 EURO");
  EXPECT_EQ(costText("1234.5", "EURO", german), "1.234,50 EURO");
  EXPECT_EQ(costText("1234.5", "", english), "1,234.50");
}

}  // namespace
}  // namespace pendrel
