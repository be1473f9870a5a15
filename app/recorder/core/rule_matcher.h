// RuleMatcher: the saved and automatic rules of one configuration, prepared for matching every sample.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/recorder/core/focus_rule.h"

namespace pendrel {

// Matching runs once a second on the GUI thread, so everything that depends
// only on the rules (one collator search per keyword, composed texts,
// parsed URL prefixes, strengths) is worked out once, when a configuration
// is applied. The searches keep the text they last ran on: one thread at a
// time uses a matcher.
class RuleMatcher {
 public:
  RuleMatcher(std::vector<FocusRule> rules, std::vector<FocusRule> automatic);
  ~RuleMatcher();
  RuleMatcher(RuleMatcher&&) noexcept;
  RuleMatcher& operator=(RuleMatcher&&) noexcept;

  // As FocusRule::candidates and FocusRule::resolve with this matcher's rules.
  std::vector<FocusRule> candidates(const FocusRule::Sample& sample);
  FocusRule::Resolution resolve(const FocusRule::Sample& sample, const std::optional<FocusRule>& githubMatch);

 private:
  struct Prepared;
  struct Texts;
  std::vector<Prepared> rules_;
  std::vector<Prepared> automatic_;

  std::vector<const Prepared*> candidates(const Texts& texts) const;
  static FocusRule::Resolution winner(const std::vector<const Prepared*>& rules);
};

}  // namespace pendrel
