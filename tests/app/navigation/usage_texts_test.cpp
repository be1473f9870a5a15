// The usage rows' values, their agent order and the API-equivalent and estimate texts.
#include "app/navigation/usage_texts.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

TEST(UsageTexts, CodexAndClaudeLeadEvenWithoutUsageThenTheRestInOrder) {
  Summary summary;
  EXPECT_EQ(UsageTexts::agentOrder(summary), (std::vector<std::string>{"codex", "claude"}));
  summary.agents["opencode"].tokens.input = 5;
  EXPECT_EQ(UsageTexts::agentOrder(summary), (std::vector<std::string>{"codex", "claude", "opencode"}));
  summary.agents["claude"].tokens.input = 1;
  summary.agents["amp"].tokens.input = 900;
  summary.agents["Zed"].tokens.input = 1;
  EXPECT_EQ(UsageTexts::agentOrder(summary), (std::vector<std::string>{"codex", "claude", "Zed", "amp", "opencode"}));
}

TEST(UsageTexts, ARowWithoutUsageIsEmpty) {
  const UsageTexts::Row row = UsageTexts::row("codex", nullptr, 0, "en_US");
  EXPECT_EQ(row.symbol, "terminal");
  EXPECT_EQ(row.tokens, 0);
  EXPECT_EQ(row.share, 0);
  EXPECT_EQ(row.barOpacity, 1.0);
  EXPECT_EQ(row.tokensText, "0 tokens");
  EXPECT_EQ(row.apiValue, "\u2014");
  EXPECT_EQ(row.runtime, "\u2014");
  EXPECT_EQ(row.runtimeHelp, "Estimated request time");
}

TEST(UsageTexts, ARowSharesItsTokensAgainstTheMaximum) {
  AgentUsage usage;
  usage.tokens = {1000, 200, 100, 200};
  usage.apiEquivalentUsd = "3.5";
  usage.runtimeHours = "1.5";
  usage.runtimeKind = "turn elapsed";
  const UsageTexts::Row claude = UsageTexts::row("claude", &usage, 1500, "en_US");
  EXPECT_EQ(claude.symbol, "asterisk");
  EXPECT_EQ(claude.barOpacity, 0.75);
  EXPECT_DOUBLE_EQ(claude.share, 1.0);
  EXPECT_EQ(claude.tokensText, "1.5K tokens");
  EXPECT_EQ(claude.tokensHelp, "1,500 tokens");
  EXPECT_EQ(claude.apiValue, "$3.50");
  EXPECT_EQ(claude.runtime, "1 h 30 min");
  EXPECT_EQ(claude.runtimeHelp, "Elapsed turns");

  EXPECT_DOUBLE_EQ(UsageTexts::row("opencode", &usage, 6000, "en_US").share, 0.25);
  EXPECT_EQ(UsageTexts::row("opencode", &usage, 6000, "en_US").symbol, "terminal");
  usage.runtimeKind = "request";
  EXPECT_EQ(UsageTexts::row("opencode", &usage, 0, "en_US").runtimeHelp, "Estimated request time");
}

TEST(UsageTexts, APIEquivalentAndEstimate) {
  EXPECT_EQ(UsageTexts::apiEquivalentDetail(0, "en_US"), "OpenRouter base rates \u00B7 USD");
  EXPECT_EQ(UsageTexts::apiEquivalentDetail(1500, "en_US"), "1.5K unpriced tokens \u00B7 USD");
  EXPECT_EQ(UsageTexts::apiEquivalentValue(std::nullopt, "en_US"), "\u2014");
  EXPECT_EQ(UsageTexts::apiEquivalentValue("12", "en_US"), "$12.00");

  Summary summary;
  summary.estimatedTokenValue = "4.2";
  EXPECT_EQ(UsageTexts::manualRateEstimate(summary, "EUR", "en_US"), std::nullopt);
  summary.agents["codex"].tokens.output = 10;
  summary.tokensWithoutPrice = 10;
  EXPECT_EQ(UsageTexts::manualRateEstimate(summary, "EUR", "en_US"), std::nullopt);
  summary.tokensWithoutPrice = 9;
  EXPECT_EQ(UsageTexts::manualRateEstimate(summary, "EUR", "en_US"), "Manual-rate estimate: \u20AC4.20");
}

}  // namespace
}  // namespace pendrel
