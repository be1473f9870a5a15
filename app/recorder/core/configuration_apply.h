// What applying a tracking configuration changes beyond copying its values.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/recorder/core/chrome_observation.h"
#include "app/recorder/core/focus_config.h"
#include "core/tracking/slack.h"

namespace pendrel::ConfigurationApply {

// What the recorder takes from a configuration, with what the document
// leaves out filled in: no automatic rules, no switched-off projects, no
// mappings, details not kept.
struct Applied {
  std::vector<FocusRule> rules;
  std::vector<FocusRule> autoRules;
  std::set<std::string> autoRulesOff;
  GitHubRoutes githubRoutes;
  std::map<std::string, std::string> chromeProfileClients;
  bool keepDetails = false;
  std::vector<SlackWorkspaceClient> slackWorkspaceClients;

  friend bool operator==(const Applied&, const Applied&) = default;
};

Applied applied(const FocusConfig& config);

// The client the Slack mappings give a context; nothing without a context or a mapping.
std::optional<std::string> slackClient(const std::optional<SlackTrackingContext>& context,
                                       const std::vector<SlackWorkspaceClient>& mappings);

// The last tab resolved again under the applied configuration: a Slack page
// whose workspace has a client takes no automatic rules, so a project name in
// the channel cannot outrank the workspace's client.
ChromeObservation rematchTab(ChromeObservation tab, const std::vector<FocusRule>& rules,
                             const std::vector<FocusRule>& autoRules, const GitHubRoutes& routes,
                             const std::vector<SlackWorkspaceClient>& slackMappings);

}  // namespace pendrel::ConfigurationApply
