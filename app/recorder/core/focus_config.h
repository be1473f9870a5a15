// FocusConfig: the tracking configuration that the recorder reads from `focus config`.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/recorder/core/focus_rule.h"
#include "app/recorder/core/github_page.h"
#include "core/tracking/slack.h"

namespace pendrel {

struct FocusConfig {
  bool enabled = false;
  // The saved rules, in the core's order.
  std::vector<FocusRule> rules;
  // The rules the core generates from the ledger's projects.
  std::optional<std::vector<FocusRule>> autoRules;
  // Projects whose automatic rules are switched off.
  std::optional<std::vector<std::string>> autoRulesOff;
  GitHubRoutes githubRoutes;
  // Chrome profile id to client name.
  std::optional<std::map<std::string, std::string>> chromeProfileClients;
  // Whether window titles and addresses are recorded.
  std::optional<bool> keepDetails;
  std::optional<std::vector<SlackWorkspaceClient>> slackWorkspaceClients;

  friend bool operator==(const FocusConfig&, const FocusConfig&) = default;

  // Decodes the command's output. "enabled", "rules" and "github_routes" are
  // required; other listed keys may be missing or null (an empty list or
  // object is present and empty); unlisted members are ignored. A missing
  // key, a wrong type or one rule, route or mapping that does not decode
  // fails the whole document with EngineError::invalid.
  static FocusConfig decode(std::string_view bytes);
};

}  // namespace pendrel
