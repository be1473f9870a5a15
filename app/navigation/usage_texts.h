// The usage figures' values: agent order, one agent's usage row, and the API-equivalent and estimate texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/activity_records.h"

namespace pendrel::UsageTexts {

// "codex", "claude", then every other agent of the summary in ascending byte order.
std::vector<std::string> agentOrder(const Summary& summary);

// What one agent's usage row shows.
struct Row {
  // "asterisk" for claude, "terminal" for every other agent.
  std::string symbol;
  std::string name;
  std::int64_t tokens = 0;
  // Of the track, against max(maximum, 1); may pass 1 when the maximum is smaller than the agent's tokens.
  double share = 0;
  // Of the accent bar: full for codex only.
  double barOpacity = 0.75;
  // "1.5K tokens", with the grouped count in its help.
  std::string tokensText;
  std::string tokensHelp;
  // The API value in USD, or "—".
  std::string apiValue;
  // The run time, or "—", and its help.
  std::string runtime;
  std::string runtimeHelp;
};

Row row(const std::string& agent, const AgentUsage* usage, std::int64_t maximum, std::string_view locale);

// The API-equivalent figure's detail: "OpenRouter base rates · USD", or "1.5K unpriced tokens · USD".
std::string apiEquivalentDetail(std::int64_t tokensWithoutApiPrice, std::string_view locale);
// The API-equivalent figure: the USD amount, or "—".
std::string apiEquivalentValue(const std::optional<std::string>& usd, std::string_view locale);

// "Manual-rate estimate: " and the estimate in the ledger currency; nothing while no token has a manual price.
std::optional<std::string> manualRateEstimate(const Summary& summary, std::string_view currency,
                                              std::string_view locale);

}  // namespace pendrel::UsageTexts
