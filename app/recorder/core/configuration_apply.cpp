#include "app/recorder/core/configuration_apply.h"

namespace pendrel::ConfigurationApply {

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
