// ChromeObservation: the last browser tab the recorder saw, and how the rules resolved it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/recorder/core/focus_rule.h"
#include "app/recorder/core/foreground_app.h"
#include "app/recorder/core/github_page.h"
#include "app/recorder/core/tab_address.h"

namespace pendrel {

struct ChromeObservation {
  // What the day timeline offers for the tab.
  enum class RulePrompt { create, reviewConflict };

  TabAddress address;
  std::optional<std::string> windowName;
  std::optional<std::string> profile;
  std::optional<std::string> profileID;
  // The browser application.
  ForegroundApp app;
  // The window title tested with the tab.
  std::optional<std::string> title;
  FocusRule::Resolution resolution;

  // Nothing for a matched tab, create for an unmatched one, reviewConflict for a conflict.
  std::optional<RulePrompt> rulePrompt() const;
  // Resolves the tab again under a new configuration; only the resolution changes.
  void rematch(const std::vector<FocusRule>& rules, const std::vector<FocusRule>& automatic,
               const GitHubRoutes& routes);

  // Field by field, canonically equivalent texts being equal.
  friend bool operator==(const ChromeObservation& a, const ChromeObservation& b);
};

}  // namespace pendrel
