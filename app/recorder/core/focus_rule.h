// FocusRule: a tracking rule as the recorder receives, tests and reports it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/recorder/core/tab_address.h"
#include "core/engine/base/json.h"

namespace pendrel {

class FocusRuleResolution;

// Which project a piece of activity goes to, or (without a project) that it
// is ignored. Saved rules come from the ledger; the recorder builds rules for
// GitHub pages ("github:" ids) and Codex threads ("codex:" ids); automatic
// rules carry `automatic`, and their window keywords match whole words only.
struct FocusRule {
  std::string id = {};
  // "app", "window", "domain", "url", or "github" for rules built from GitHub pages.
  std::string field = {};
  std::string keyword = {};
  std::optional<std::string> appScope = std::nullopt;
  std::optional<std::string> tag = std::nullopt;
  std::optional<std::string> project = std::nullopt;
  std::optional<std::string> appID = std::nullopt;
  std::optional<std::string> chromeProfile = std::nullopt;
  std::optional<std::string> chromeProfileID = std::nullopt;
  std::optional<std::string> automatic = std::nullopt;

  using Resolution = FocusRuleResolution;

  bool isIgnored() const { return !project; }
  bool needsWindowTitle() const { return field == "window"; }
  bool needsBrowserTab() const { return field == "domain" || field == "url"; }
  // How strongly the rule claims what it matches: website conditions beat
  // window titles, which beat application names; each qualifier (an app
  // scope, an app id, a Chrome profile) and each character of the keyword
  // adds to it. An app rule by identifier scores 700 (1400 with a profile id).
  std::int64_t strength() const;
  // The label of the rule's condition in rule lists, such as "Window title".
  std::string_view fieldLabel() const;
  // Whether the rule's application restriction admits the application: an
  // `appID` admits only that exact identifier; an `appScope` admits names
  // (or display names) that contain it.
  bool appliesToApp(std::string_view name, const std::optional<std::string>& id) const;

  // "id", "field" and "keyword" always; each optional key only when present.
  JSON toJSON() const;
  // Requires "id", "field" and "keyword" as strings; optional keys may be
  // missing or null; other keys are ignored. Throws EngineError::invalid.
  static FocusRule fromJSON(const JSON& json);

  // Field by field, canonically equivalent texts being equal.
  friend bool operator==(const FocusRule& a, const FocusRule& b);

  // What matching knows of one observation.
  struct Sample {
    // The foreground application's name and identifier.
    std::string app = {};
    std::optional<std::string> appID = std::nullopt;
    // The window title, when it was read.
    std::optional<std::string> title = std::nullopt;
    // The browser's active tab, the name of its window and its Chrome profile.
    std::optional<TabAddress> tab = std::nullopt;
    std::optional<std::string> chromeWindow = std::nullopt;
    std::optional<std::string> chromeProfile = std::nullopt;
    std::optional<std::string> chromeProfileID = std::nullopt;
  };

  // The saved rules that apply to the sample, in their order.
  static std::vector<FocusRule> candidates(const std::vector<FocusRule>& rules, const Sample& sample);
  // The rule that assigns the sample: the strongest candidate (ignore rules
  // first), else the GitHub or Codex rule, else the strongest automatic rule.
  static Resolution resolve(const std::vector<FocusRule>& rules, const Sample& sample,
                            const std::optional<FocusRule>& githubMatch, const std::vector<FocusRule>& automatic);
  // resolve() without automatic rules: the matched rule, nothing for an
  // unmatched sample or a conflict.
  static std::optional<FocusRule> match(const std::vector<FocusRule>& rules, const Sample& sample,
                                        const std::optional<FocusRule>& githubMatch);
  // Whether `word` occurs in `text` as a whole word: not next to a letter
  // or a number. Case and diacritics are ignored.
  static bool containsWord(std::string_view text, std::string_view word);
};

// The outcome of matching one observation: one rule (or one set of
// equivalent rules) won, no rule applies, or rules of equal strength
// disagree on project or tag.
class FocusRuleResolution {
 public:
  enum class Kind { matched, unmatched, conflict };

  static FocusRuleResolution matched(FocusRule rule) { return {Kind::matched, std::move(rule)}; }
  static FocusRuleResolution unmatched() { return {Kind::unmatched, std::nullopt}; }
  static FocusRuleResolution conflict() { return {Kind::conflict, std::nullopt}; }

  Kind kind() const { return kind_; }
  // The matched rule; nothing for the other two cases.
  const std::optional<FocusRule>& rule() const { return rule_; }

  friend bool operator==(const FocusRuleResolution&, const FocusRuleResolution&) = default;

 private:
  FocusRuleResolution(Kind kind, std::optional<FocusRule> rule) : kind_(kind), rule_(std::move(rule)) {}
  Kind kind_;
  std::optional<FocusRule> rule_;
};

}  // namespace pendrel
