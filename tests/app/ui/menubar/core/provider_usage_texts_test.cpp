// The provider usage figures as texts: costs, usage, headline and detail, in two locales, halves to even.
#include "app/ui/menubar/core/provider_usage_texts.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

PyDecimal d(const char* text) { return *PyDecimal::fromText(text); }

struct Case {
  const char* what;
  ProviderUsage::Metrics metrics;
  bool hasValues;
  const char* costs;
  const char* usage;
  const char* headline;
  const char* detail;
};

TEST(ProviderUsageTexts, TheFiguresOfAMetricsInEnglish) {
  const Case table[] = {
      {"nothing", {}, false, "", "", "No recorded usage", ""},
      {"a fraction of a cent", {{{"USD", d("0.004")}}, {}, false}, true, "USD 0.004", "", "USD 0.004", ""},
      {"grouping and two decimals", {{{"USD", d("1234.5")}}, {}, false}, true, "USD 1,234.50", "", "USD 1,234.50", ""},
      {"a zero spend still counts", {{{"USD", d("0")}}, {}, false}, true, "USD 0.00", "", "USD 0.00", ""},
      {"codes in order", {{{"USD", d("2.5")}, {"EUR", d("1")}}, {}, false}, true, "EUR 1.00 \u00B7 USD 2.50", "",
       "EUR 1.00 \u00B7 USD 2.50", ""},
      {"halves to even", {{{"USD", d("0.125")}, {"EUR", d("0.135")}}, {}, false}, true, "EUR 0.14 \u00B7 USD 0.12", "",
       "EUR 0.14 \u00B7 USD 0.12", ""},
      {"below a cent past six places", {{{"USD", d("0.0000004")}}, {}, false}, true, "USD 0.00", "", "USD 0.00", ""},
      {"usage alone, units lower-cased, zeros dropped",
       {{}, {{"Processing seconds", d("12.3456")}, {"images", d("0")}}, false},
       true, "", "12.346 processing seconds", "12.346 processing seconds", ""},
      {"only zero quantities", {{}, {{"images", d("0")}}, false}, false, "", "", "No recorded usage", ""},
      {"usage without a cost", {{}, {{"images", d("3")}}, true}, true, "", "3 images", "3 images",
       "Some usage has no reported cost"},
      {"costs with usage and unpriced usage", {{{"USD", d("1.5")}}, {{"tokens", d("2000.0005")}, {"images", d("2")}}, true},
       true, "USD 1.50", "2 images \u00B7 2,000 tokens", "USD 1.50",
       "2 images \u00B7 2,000 tokens \u00B7 Some usage has no reported cost"},
  };
  for (const Case& row : table) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(ProviderUsage::hasValues(row.metrics), row.hasValues);
    EXPECT_EQ(ProviderUsage::costs(row.metrics, "en_US"), row.costs);
    EXPECT_EQ(ProviderUsage::usage(row.metrics, "en_US"), row.usage);
    EXPECT_EQ(ProviderUsage::headline(row.metrics, "en_US"), row.headline);
    EXPECT_EQ(ProviderUsage::detail(row.metrics, "en_US"), row.detail);
  }
}

TEST(ProviderUsageTexts, NumbersFollowTheLocale) {
  const ProviderUsage::Metrics metrics{{{"USD", d("1234.5")}}, {{"Seconds", d("1234.5678")}}, false};
  EXPECT_EQ(ProviderUsage::costs(metrics, "de_DE"), "USD 1.234,50");
  EXPECT_EQ(ProviderUsage::usage(metrics, "de_DE"), "1.234,568 seconds");
  EXPECT_EQ(ProviderUsage::dollars(d("12"), "en_US"), "USD 12.00");
  EXPECT_EQ(ProviderUsage::dollars(d("0.005"), "en_US"), "USD 0.00");
}

}  // namespace
}  // namespace pendrel
