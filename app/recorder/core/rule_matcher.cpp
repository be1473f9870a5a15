// Rule matching: candidates, strengths, the winner and the order of fall-backs.
#include "app/recorder/core/rule_matcher.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "app/recorder/core/foreground_app.h"
#include "app/recorder/core/rule_text.h"
#include "core/platform/unicode.h"

namespace pendrel {
namespace {

using unicode::SearchText;
using unicode::TextSearch;

enum class Field { app, window, domain, url, other };

Field fieldOf(std::string_view field) {
  if (field == "app") return Field::app;
  if (field == "window") return Field::window;
  if (field == "domain") return Field::domain;
  if (field == "url") return Field::url;
  return Field::other;
}

std::optional<std::string> composed(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return RuleText::composed(*text);
}

std::optional<std::string> profileName(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return unicode::caseFolded(RuleText::composed(*text));
}

std::optional<SearchText> searchable(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return SearchText(*text);
}

bool found(TextSearch& search, const SearchText& text) { return search.find(text).has_value(); }

// Letters and numbers make an occurrence part of a longer word.
bool joinsWord(std::string_view character) {
  return unicode::isLetterCharacter(character) || unicode::isNumberCharacter(character);
}

bool foundAsWord(TextSearch& search, const SearchText& searched) {
  const std::string& text = searched.text();
  // Where each character (grapheme cluster) begins; worked out at the first hit.
  std::vector<std::size_t> starts;
  const auto characterAt = [&](std::size_t byte) {
    const auto next = std::upper_bound(starts.begin(), starts.end(), byte);
    const std::size_t end = next == starts.end() ? text.size() : *next;
    return std::string_view(text).substr(*(next - 1), end - *(next - 1));
  };
  std::size_t from = 0;
  while (const auto hit = search.find(searched, from)) {
    if (starts.empty()) {
      for (const std::string_view character : unicode::graphemes(text)) starts.push_back(character.data() - text.data());
    }
    const bool joinedBefore = hit->begin > 0 && joinsWord(characterAt(hit->begin - 1));
    const bool joinedAfter = hit->end < text.size() && joinsWord(characterAt(hit->end));
    if (!joinedBefore && !joinedAfter) return true;
    // Search again from the character after the occurrence's first one.
    const auto next = std::upper_bound(starts.begin(), starts.end(), hit->begin);
    from = next == starts.end() ? text.size() : *next;
  }
  return false;
}

}  // namespace

// One sample's texts, composed and made ready for every rule's search.
struct RuleMatcher::Texts {
  explicit Texts(const FocusRule::Sample& sample)
      : app(RuleText::composed(sample.app)),
        appID(composed(sample.appID)),
        chromeWindow(composed(sample.chromeWindow)),
        chromeProfile(profileName(sample.chromeProfile)),
        chromeProfileID(composed(sample.chromeProfileID)),
        tab(sample.tab),
        appText(app),
        title(searchable(composed(sample.title))) {
    const std::string display = ForegroundApp::displayName(app, appID);
    if (display != app) displayText.emplace(display);
  }

  std::string app;
  std::optional<std::string> appID;
  std::optional<std::string> chromeWindow;
  std::optional<std::string> chromeProfile;
  std::optional<std::string> chromeProfileID;
  const std::optional<TabAddress>& tab;
  SearchText appText;
  // The display name, only when it differs from the name.
  std::optional<SearchText> displayText;
  std::optional<SearchText> title;

  // The application's name, or else its display name, contains the search's text.
  bool nameHas(TextSearch& search) const {
    return found(search, appText) || (displayText && found(search, *displayText));
  }
};

// One rule with everything that depends only on the rule worked out.
struct RuleMatcher::Prepared {
  explicit Prepared(FocusRule original)
      : rule(std::move(original)),
        field(fieldOf(rule.field)),
        id(RuleText::composed(rule.id)),
        keyword(RuleText::composed(rule.keyword)),
        project(composed(rule.project)),
        tag(composed(rule.tag)),
        appScope(composed(rule.appScope)),
        appID(composed(rule.appID)),
        chromeProfile(profileName(rule.chromeProfile)),
        chromeProfileID(composed(rule.chromeProfileID)),
        strength(rule.strength()) {
    if (field == Field::url) {
      prefix = TabAddress::parse(keyword);
    } else if (field != Field::domain) {
      keywordSearch.emplace(RuleText::collator(), keyword);
    }
    if (appScope) scopeSearch.emplace(RuleText::collator(), *appScope);
  }

  FocusRule rule;
  Field field;
  std::string id;
  std::string keyword;
  std::optional<std::string> project;
  std::optional<std::string> tag;
  std::optional<std::string> appScope;
  std::optional<std::string> appID;
  std::optional<std::string> chromeProfile;
  std::optional<std::string> chromeProfileID;
  std::int64_t strength;
  std::optional<TabAddress> prefix;
  // Searches keep the last text they ran on, which matching does not depend on.
  mutable std::optional<TextSearch> keywordSearch;
  mutable std::optional<TextSearch> scopeSearch;

  bool titleMatches(const Texts& texts) const {
    if (!texts.title) return false;
    return rule.automatic ? foundAsWord(*keywordSearch, *texts.title) : found(*keywordSearch, *texts.title);
  }

  // A saved rule's test.
  bool applies(const Texts& texts) const {
    if (chromeProfileID && texts.chromeProfileID != chromeProfileID) return false;
    if (chromeProfile && texts.chromeProfile != chromeProfile) return false;
    switch (field) {
      case Field::domain:
      case Field::url:
        if (appScope && !(texts.chromeWindow && RuleText::collator().equal(*texts.chromeWindow, *appScope))) {
          return false;
        }
        if (!texts.tab) return false;
        if (field == Field::domain) return texts.tab->matchesDomain(keyword);
        return prefix && texts.tab->matchesPrefix(*prefix);
      case Field::window:
        if (appID) {
          if (texts.appID != appID) return false;
        } else if (scopeSearch && !texts.nameHas(*scopeSearch)) {
          return false;
        }
        return titleMatches(texts);
      case Field::app:
      case Field::other:
        if (appID) return texts.appID == appID;
        return texts.nameHas(*keywordSearch);
    }
    return false;
  }

  // An automatic rule's test: application names are tested against the recorded name only.
  bool appliesAutomatically(const Texts& texts) const {
    if (chromeProfile || chromeProfileID || appID) return false;
    switch (field) {
      case Field::domain:
      case Field::url:
        return false;
      case Field::window:
        if (scopeSearch && !found(*scopeSearch, texts.appText)) return false;
        return titleMatches(texts);
      case Field::app:
      case Field::other:
        return found(*keywordSearch, texts.appText);
    }
    return false;
  }
};

RuleMatcher::RuleMatcher(std::vector<FocusRule> rules, std::vector<FocusRule> automatic) {
  rules_.reserve(rules.size());
  for (FocusRule& rule : rules) rules_.emplace_back(std::move(rule));
  automatic_.reserve(automatic.size());
  for (FocusRule& rule : automatic) automatic_.emplace_back(std::move(rule));
}

RuleMatcher::~RuleMatcher() = default;
RuleMatcher::RuleMatcher(RuleMatcher&&) noexcept = default;
RuleMatcher& RuleMatcher::operator=(RuleMatcher&&) noexcept = default;

std::vector<const RuleMatcher::Prepared*> RuleMatcher::candidates(const Texts& texts) const {
  std::vector<const Prepared*> kept;
  for (const Prepared& rule : rules_) {
    if (rule.applies(texts)) kept.push_back(&rule);
  }
  return kept;
}

std::vector<FocusRule> RuleMatcher::candidates(const FocusRule::Sample& sample) {
  std::vector<FocusRule> kept;
  for (const Prepared* rule : candidates(Texts(sample))) kept.push_back(rule->rule);
  return kept;
}

FocusRule::Resolution RuleMatcher::winner(const std::vector<const Prepared*>& rules) {
  if (rules.empty()) return FocusRule::Resolution::unmatched();
  const Prepared* best = rules.front();
  for (const Prepared* rule : rules) {
    if (rule->strength > best->strength) best = rule;
  }
  const Prepared* chosen = best;
  for (const Prepared* rule : rules) {
    if (rule->strength != best->strength) continue;
    if (rule->project != best->project || rule->tag != best->tag) return FocusRule::Resolution::conflict();
    // Ids in text order; the original bytes settle ids that are canonically equivalent.
    if (std::tie(rule->id, rule->rule.id) < std::tie(chosen->id, chosen->rule.id)) chosen = rule;
  }
  return FocusRule::Resolution::matched(chosen->rule);
}

FocusRule::Resolution RuleMatcher::resolve(const FocusRule::Sample& sample,
                                           const std::optional<FocusRule>& githubMatch) {
  const Texts texts(sample);
  std::vector<const Prepared*> competing = candidates(texts);
  // An ignore rule beats every project rule that matches the same sample.
  if (std::any_of(competing.begin(), competing.end(), [](const Prepared* rule) { return !rule->project; })) {
    std::erase_if(competing, [](const Prepared* rule) { return rule->project.has_value(); });
  }
  FocusRule::Resolution saved = winner(competing);
  if (saved.kind() != FocusRule::Resolution::Kind::unmatched) return saved;
  if (githubMatch) return FocusRule::Resolution::matched(*githubMatch);
  std::vector<const Prepared*> automatic;
  for (const Prepared& rule : automatic_) {
    if (rule.appliesAutomatically(texts)) automatic.push_back(&rule);
  }
  return winner(automatic);
}

std::vector<FocusRule> FocusRule::candidates(const std::vector<FocusRule>& rules, const Sample& sample) {
  return RuleMatcher(rules, {}).candidates(sample);
}

FocusRule::Resolution FocusRule::resolve(const std::vector<FocusRule>& rules, const Sample& sample,
                                         const std::optional<FocusRule>& githubMatch,
                                         const std::vector<FocusRule>& automatic) {
  return RuleMatcher(rules, automatic).resolve(sample, githubMatch);
}

std::optional<FocusRule> FocusRule::match(const std::vector<FocusRule>& rules, const Sample& sample,
                                          const std::optional<FocusRule>& githubMatch) {
  return resolve(rules, sample, githubMatch, {}).rule();
}

bool FocusRule::containsWord(std::string_view text, std::string_view word) {
  TextSearch search(RuleText::collator(), RuleText::composed(word));
  return foundAsWord(search, SearchText(RuleText::composed(text)));
}

}  // namespace pendrel
