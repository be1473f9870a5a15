#include "app/recorder/core/configuration_apply.h"

namespace pendrel::ConfigurationApply {

Applied applied(const FocusConfig& config) {
  const auto off = config.autoRulesOff.value_or(std::vector<std::string>{});
  return {.rules = config.rules,
          .autoRules = config.autoRules.value_or(std::vector<FocusRule>{}),
          .autoRulesOff = std::set<std::string>(off.begin(), off.end()),
          .githubRoutes = config.githubRoutes,
          .chromeProfileClients = config.chromeProfileClients.value_or(std::map<std::string, std::string>{}),
          .keepDetails = config.keepDetails.value_or(false),
          .slackWorkspaceClients = config.slackWorkspaceClients.value_or(std::vector<SlackWorkspaceClient>{})};
}

std::optional<std::string> slackClient(const std::optional<SlackTrackingContext>& context,
                                       const std::vector<SlackWorkspaceClient>& mappings) {
  if (!context) return std::nullopt;
  const auto mapping = SlackWorkspaceClient::match(*context, mappings);
  if (!mapping) return std::nullopt;
  return mapping->client;
}

ChromeObservation rematchTab(ChromeObservation tab, const std::vector<FocusRule>& rules,
                             const std::vector<FocusRule>& autoRules, const GitHubRoutes& routes,
                             const std::vector<SlackWorkspaceClient>& slackMappings) {
  const auto context = SlackTrackingContext::browser(tab.address.originAndPath());
  static const std::vector<FocusRule> none;
  tab.rematch(rules, slackClient(context, slackMappings) ? none : autoRules, routes);
  return tab;
}

}  // namespace pendrel::ConfigurationApply
