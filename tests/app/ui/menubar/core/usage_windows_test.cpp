// The usage windows document read strictly: all or nothing, money as text, optionals missing or null.
#include "app/ui/menubar/core/usage_windows.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

const std::string window =
    R"({"provider":"codex","start":1500000,"end":1518000000,"total_tokens":1200,"api_value_usd":"1.25",)"
    R"("tokens_without_api_price":0,"extra":{"x":1})";

std::string document(const std::string& windowTail, const std::string& rest = "") {
  return R"({"now":1,"window_hours":5,"blocks":[)" + window + windowTail + "}]" + rest + "}";
}

TEST(UsageWindows, ReadsAFullDocument) {
  const UsageWindows read = decodeUsageWindows(document(
      R"(,"burn_rate":{"tokens_per_minute":12400,"api_value_usd_per_hour":"1.03"},)"
      R"("projection":{"total_tokens":3100000,"api_value_usd":"9.80"})",
      R"(,"plan_limits":[{"provider":"claude","plan_type":"max","windows":[)"
      R"({"name":"five_hour","window_minutes":300,"used_percent":37.2,"resets_at":1700000000000.5},)"
      R"({"name":"weekly","used_percent":12}]}])"));
  ASSERT_EQ(read.blocks.size(), 1u);
  const UsageWindow& w = read.blocks[0];
  EXPECT_EQ(w.provider, "codex");
  EXPECT_EQ(w.start, 1500000);
  EXPECT_EQ(w.end, 1518000000);
  EXPECT_EQ(w.totalTokens, 1200);
  EXPECT_EQ(w.apiValueUsd, "1.25");
  ASSERT_TRUE(w.burnRate && w.projection);
  EXPECT_EQ(w.burnRate->tokensPerMinute, 12400);
  EXPECT_EQ(w.burnRate->apiValueUsdPerHour, "1.03");
  EXPECT_EQ(w.projection->totalTokens, 3100000);
  EXPECT_EQ(w.projection->apiValueUsd, "9.80");
  ASSERT_TRUE(read.planLimits);
  ASSERT_EQ(read.planLimits->size(), 1u);
  const PlanLimit& limit = read.planLimits->front();
  EXPECT_EQ(limit.id(), "claude");
  EXPECT_EQ(limit.planType, "max");
  ASSERT_EQ(limit.windows.size(), 2u);
  EXPECT_EQ(limit.windows[0].windowMinutes, 300);
  EXPECT_EQ(limit.windows[0].resetsAt, 1700000000000.5);
  EXPECT_EQ(limit.windows[1].name, "weekly");
  EXPECT_FALSE(limit.windows[1].windowMinutes);
  EXPECT_FALSE(limit.windows[1].resetsAt);
  EXPECT_EQ(limit.windows[1].usedPercent, 12);
}

TEST(UsageWindows, MissingOrNullOptionalsAreNothing) {
  const UsageWindows bare = decodeUsageWindows(R"({"blocks":[]})");
  EXPECT_TRUE(bare.blocks.empty());
  EXPECT_FALSE(bare.planLimits);
  EXPECT_FALSE(decodeUsageWindows(R"({"blocks":[],"plan_limits":null})").planLimits);
  const UsageWindows nulls = decodeUsageWindows(document(R"(,"burn_rate":null,"projection":null)"));
  EXPECT_FALSE(nulls.blocks[0].burnRate);
  EXPECT_FALSE(nulls.blocks[0].projection);
  EXPECT_FALSE(decodeUsageWindows(document("")).blocks[0].burnRate);
  // A whole-number field written with a zero fraction is still whole.
  EXPECT_EQ(decodeUsageWindows(R"({"blocks":[{"provider":"p","start":1,"end":2,"total_tokens":5.0,)"
                               R"("api_value_usd":"0","tokens_without_api_price":0}]})")
                .blocks[0]
                .totalTokens,
            5);
}

TEST(UsageWindows, AnyFaultFailsTheWholeDocument) {
  const std::string cases[] = {
      R"({"plan_limits":[]})",
      R"({"blocks":null})",
      document(R"(,"burn_rate":{"tokens_per_minute":5})"),
      document(R"(,"projection":{"api_value_usd":"1"})"),
      R"({"blocks":[{"provider":"p","start":1,"end":2,"total_tokens":5,"api_value_usd":1.25,"tokens_without_api_price":0}]})",
      R"({"blocks":[{"provider":"p","start":1,"end":2,"total_tokens":5.5,"api_value_usd":"1","tokens_without_api_price":0}]})",
      R"({"blocks":[{"provider":"p","start":1,"end":2,"total_tokens":"5","api_value_usd":"1","tokens_without_api_price":0}]})",
      R"({"blocks":[{"provider":"p","start":"1","end":2,"total_tokens":5,"api_value_usd":"1","tokens_without_api_price":0}]})",
      R"({"blocks":[{"provider":"p","start":1,"end":2,"total_tokens":5,"api_value_usd":"1"}]})",
      document("", R"(,"plan_limits":[{"provider":"c","windows":[{"name":"w"}]}])"),
      document("", R"(,"plan_limits":[{"provider":"c"}])"),
      document("", R"(,"plan_limits":[{"provider":"c","windows":[{"name":"w","used_percent":1,"window_minutes":1.5}]}])"),
      "not json",
  };
  for (const std::string& text : cases) {
    EXPECT_THROW(decodeUsageWindows(text), DecodingError) << text;
  }
}

TEST(UsageWindows, AWindowIsKnownByProviderAndStart) {
  UsageWindow a{.provider = "codex", .start = 1500000};
  UsageWindow b = a;
  EXPECT_EQ(a.id(), "codex-1500000.0");
  EXPECT_EQ(a.id(), b.id());
  b.start = 1500000.5;
  EXPECT_EQ(b.id(), "codex-1500000.5");
  b.provider = "claude";
  b.start = 1500000;
  EXPECT_NE(a.id(), b.id());
}

}  // namespace
}  // namespace pendrel
