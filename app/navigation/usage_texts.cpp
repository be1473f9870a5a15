// The usage rows' values and the usage figures' shared texts.
#include "app/navigation/usage_texts.h"

#include <algorithm>

#include "app/model/core/display_format.h"

namespace pendrel::UsageTexts {

std::vector<std::string> agentOrder(const Summary& summary) {
  std::vector<std::string> order{"codex", "claude"};
  // The map's keys come in ascending byte order already.
  for (const auto& [agent, usage] : summary.agents) {
    if (agent != "codex" && agent != "claude") order.push_back(agent);
  }
  return order;
}

Row row(const std::string& agent, const AgentUsage* usage, std::int64_t maximum, std::string_view locale) {
  Row out;
  out.symbol = agent == "claude" ? "asterisk" : "terminal";
  out.name = providerName(agent);
  out.tokens = usage ? usage->tokens.total() : 0;
  out.share = static_cast<double>(out.tokens) / static_cast<double>(std::max<std::int64_t>(maximum, 1));
  out.barOpacity = agent == "codex" ? 1.0 : 0.75;
  out.tokensText = tokensText(out.tokens, locale) + " tokens";
  out.tokensHelp = countText(out.tokens, locale) + " tokens";
  out.apiValue = apiEquivalentValue(usage ? usage->apiEquivalentUsd : std::nullopt, locale);
  out.runtime = hoursText(usage ? usage->runtimeHours : std::nullopt);
  out.runtimeHelp = usage && usage->runtimeKind == "turn elapsed" ? "Elapsed turns" : "Estimated request time";
  return out;
}

std::string apiEquivalentDetail(std::int64_t tokensWithoutApiPrice, std::string_view locale) {
  if (tokensWithoutApiPrice < 1) return "OpenRouter base rates \u00B7 USD";
  return tokensText(tokensWithoutApiPrice, locale) + " unpriced tokens \u00B7 USD";
}

std::string apiEquivalentValue(const std::optional<std::string>& usd, std::string_view locale) {
  return usd ? costText(*usd, "USD", locale) : "\u2014";
}

std::optional<std::string> manualRateEstimate(const Summary& summary, std::string_view currency,
                                              std::string_view locale) {
  if (summary.pricedTokens() < 1) return std::nullopt;
  return "Manual-rate estimate: " + costText(summary.estimatedTokenValue, currency, locale);
}

}  // namespace pendrel::UsageTexts
