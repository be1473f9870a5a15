// ChromeObservation: the rule prompt and re-resolving a tab.
#include "app/recorder/core/chrome_observation.h"

#include "app/recorder/core/rule_text.h"

namespace pendrel {

std::optional<ChromeObservation::RulePrompt> ChromeObservation::rulePrompt() const {
  switch (resolution.kind()) {
    case FocusRule::Resolution::Kind::matched:
      return std::nullopt;
    case FocusRule::Resolution::Kind::unmatched:
      return RulePrompt::create;
    case FocusRule::Resolution::Kind::conflict:
      return RulePrompt::reviewConflict;
  }
  return std::nullopt;
}

void ChromeObservation::rematch(const std::vector<FocusRule>& rules, const std::vector<FocusRule>& automatic,
                                const GitHubRoutes& routes) {
  std::optional<FocusRule> githubMatch;
  if (const auto page = GitHubPage::fromTab(address, routes)) githubMatch = page->match(routes);
  const FocusRule::Sample sample{app.name, app.id, title, address, windowName, profile, profileID};
  resolution = FocusRule::resolve(rules, sample, githubMatch, automatic);
}

bool operator==(const ChromeObservation& a, const ChromeObservation& b) {
  return a.address == b.address && RuleText::sameOptional(a.windowName, b.windowName) &&
         RuleText::sameOptional(a.profile, b.profile) && RuleText::sameOptional(a.profileID, b.profileID) && a.app == b.app &&
         RuleText::sameOptional(a.title, b.title) && a.resolution == b.resolution;
}

}  // namespace pendrel
