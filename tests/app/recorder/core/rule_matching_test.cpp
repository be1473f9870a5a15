// Rule matching: candidates, the winner, ignore rules, the GitHub or Codex rule, automatic rules and whole words.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "app/recorder/core/focus_rule.h"
#include "app/recorder/core/rule_matcher.h"

namespace pendrel {
namespace {

using Kind = FocusRule::Resolution::Kind;
using Sample = FocusRule::Sample;

TabAddress tab(const char* text) {
  auto address = TabAddress::parse(text);
  EXPECT_TRUE(address) << text;
  return address.value_or(TabAddress{});
}

struct Case {
  const char* name;
  std::vector<FocusRule> rules;
  Sample sample;
  Kind kind;
  // The winner's id when matched.
  std::string winner = {};
  std::vector<FocusRule> automatic = {};
  std::optional<FocusRule> github = std::nullopt;
};

const FocusRule githubRule{.id = "github:owner/repo", .field = "github", .keyword = "owner/repo", .project = "G"};

std::vector<Case> resolutionCases() {
  const Sample standup{.app = "Zoom", .appID = "us.zoom.xos", .title = "Daily standup"};
  const FocusRule standupA{.id = "r2", .field = "window", .keyword = "standup", .tag = "t", .project = "A"};
  FocusRule standupA10 = standupA;
  standupA10.id = "r10";
  FocusRule standupB10 = standupA10;
  standupB10.project = "B";
  return {
      {"nothing to match", {}, standup, Kind::unmatched},
      {"only the GitHub rule", {}, standup, Kind::matched, "github:owner/repo", {}, githubRule},
      {"an ignore rule beats a stronger project rule",
       {standupA, {.id = "i1", .field = "app", .keyword = "Zoom"}},
       standup,
       Kind::matched,
       "i1"},
      {"ignore rules that differ in tag conflict",
       {{.id = "i1", .field = "app", .keyword = "Zoom", .tag = "x"},
        {.id = "i2", .field = "app", .keyword = "zoom", .tag = "y"}},
       standup,
       Kind::conflict},
      {"a tie for one project goes to the smallest id in text order", {standupA, standupA10}, standup, Kind::matched,
       "r10"},
      {"a tie between projects conflicts", {standupA, standupB10}, standup, Kind::conflict},
      {"a conflict is not replaced by the GitHub rule",
       {standupA, standupB10},
       standup,
       Kind::conflict,
       {},
       {},
       githubRule},
      {"a conflict is not replaced by an automatic rule",
       {standupA, standupB10},
       standup,
       Kind::conflict,
       {},
       {{.id = "auto", .field = "app", .keyword = "Zoom", .project = "Z", .automatic = "project"}}},
      {"the stronger rule wins",
       {{.id = "a", .field = "app", .keyword = "Zoom", .project = "A"}, standupA10},
       standup,
       Kind::matched,
       "r10"},
      {"a saved match beats the GitHub rule",
       {{.id = "a", .field = "app", .keyword = "zoom", .project = "A"}},
       standup,
       Kind::matched,
       "a",
       {},
       githubRule},
      {"the GitHub rule comes before automatic rules",
       {},
       standup,
       Kind::matched,
       "github:owner/repo",
       {{.id = "auto", .field = "app", .keyword = "Zoom", .project = "Z", .automatic = "project"}},
       githubRule},
      {"automatic rules have no ignore preference",
       {},
       standup,
       Kind::matched,
       "auto-window",
       {{.id = "auto-ignore", .field = "app", .keyword = "Zoom"},
        {.id = "auto-window", .field = "window", .keyword = "standup", .project = "A", .automatic = "project"}}},
      {"automatic rules for one project tie to the smallest id",
       {},
       standup,
       Kind::matched,
       "auto-1",
       {{.id = "auto-2", .field = "app", .keyword = "Zoom", .project = "A"},
        {.id = "auto-1", .field = "app", .keyword = "zoom", .project = "A"}}},
      {"an automatic window keyword matches whole words",
       {},
       {.app = "Notes", .title = "Atlas – planning"},
       Kind::matched,
       "auto",
       {{.id = "auto", .field = "window", .keyword = "Atlas", .project = "Atlas", .automatic = "project"}}},
      {"an automatic window keyword inside a word does not match",
       {},
       {.app = "Notes", .title = "Atlastic"},
       Kind::unmatched,
       {},
       {{.id = "auto", .field = "window", .keyword = "Atlas", .project = "Atlas", .automatic = "project"}}},
      {"an automatic rule without the marker searches inside words",
       {},
       {.app = "Notes", .title = "Atlastic"},
       Kind::matched,
       "auto",
       {{.id = "auto", .field = "window", .keyword = "Atlas", .project = "Atlas"}}},
      {"a saved window keyword matches inside words",
       {{.id = "s", .field = "window", .keyword = "Atlas", .project = "Atlas"}},
       {.app = "Notes", .title = "Atlastic"},
       Kind::matched,
       "s"},
      {"automatic rules test the recorded name, not the display name",
       {},
       {.app = "Electron", .appID = "com.openai.codex"},
       Kind::unmatched,
       {},
       {{.id = "auto", .field = "app", .keyword = "Codex", .project = "C", .automatic = "project"}}},
      {"saved rules test the display name too",
       {{.id = "s", .field = "app", .keyword = "codex", .project = "C"}},
       {.app = "Electron", .appID = "com.openai.codex"},
       Kind::matched,
       "s"},
      {"an automatic rule's app scope is tested on the recorded name",
       {},
       {.app = "Electron", .appID = "com.openai.codex", .title = "Atlas plan"},
       Kind::unmatched,
       {},
       {{.id = "auto", .field = "window", .keyword = "Atlas", .appScope = "Codex", .project = "A"}}},
      {"a saved window rule's app scope is found in the display name",
       {{.id = "s", .field = "window", .keyword = "Atlas", .appScope = "Codex", .project = "A"}},
       {.app = "Electron", .appID = "com.openai.codex", .title = "Atlas plan"},
       Kind::matched,
       "s"},
      {"automatic rules with an app id, a profile or a website field never apply",
       {},
       {.app = "Zoom", .appID = "us.zoom.xos", .title = "standup", .tab = tab("https://zoom.us/j/1"),
        .chromeProfile = "Work", .chromeProfileID = "Profile 1"},
       Kind::unmatched,
       {},
       {{.id = "a1", .field = "app", .keyword = "Zoom", .project = "A", .appID = "us.zoom.xos"},
        {.id = "a2", .field = "window", .keyword = "standup", .project = "A", .chromeProfile = "Work"},
        {.id = "a3", .field = "window", .keyword = "standup", .project = "A", .chromeProfileID = "Profile 1"},
        {.id = "a4", .field = "domain", .keyword = "zoom.us", .project = "A"},
        {.id = "a5", .field = "url", .keyword = "https://zoom.us/", .project = "A"}}},
      {"an app rule by identifier needs the sample's identifier",
       {{.id = "s", .field = "app", .keyword = "", .project = "A", .appID = "us.zoom.xos"}},
       {.app = "us.zoom.xos"},
       Kind::unmatched},
      {"an app rule by identifier ignores its keyword",
       {{.id = "s", .field = "app", .keyword = "", .project = "A", .appID = "us.zoom.xos"}},
       standup,
       Kind::matched,
       "s"},
      {"an empty keyword never matches",
       {{.id = "s", .field = "app", .keyword = "", .project = "A"},
        {.id = "w", .field = "window", .keyword = "", .project = "A"},
        {.id = "d", .field = "domain", .keyword = "", .project = "A"},
        {.id = "u", .field = "url", .keyword = "", .project = "A"}},
       {.app = "Zoom", .title = "x", .tab = tab("https://zoom.us/")},
       Kind::unmatched},
      {"a URL keyword that is no web address never matches",
       {{.id = "u", .field = "url", .keyword = "zoom.us/j", .project = "A"}},
       {.app = "Chrome", .tab = tab("https://zoom.us/j/1")},
       Kind::unmatched},
  };
}

TEST(RuleMatchingTest, ResolvesTheEdgeCases) {
  for (const Case& c : resolutionCases()) {
    const auto resolution = FocusRule::resolve(c.rules, c.sample, c.github, c.automatic);
    EXPECT_EQ(resolution.kind(), c.kind) << c.name;
    EXPECT_EQ(resolution.rule() ? resolution.rule()->id : "", c.winner) << c.name;
  }
}

// A prepared matcher reuses its searches from one sample to the next and
// must give what a fresh resolve gives for each.
TEST(RuleMatchingTest, APreparedMatcherAgreesSampleAfterSample) {
  std::vector<FocusRule> rules;
  std::vector<FocusRule> automatic;
  for (const Case& c : resolutionCases()) {
    if (!c.github) {
      rules.insert(rules.end(), c.rules.begin(), c.rules.end());
      automatic.insert(automatic.end(), c.automatic.begin(), c.automatic.end());
    }
  }
  RuleMatcher matcher(rules, automatic);
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : resolutionCases()) {
      EXPECT_EQ(matcher.resolve(c.sample, c.github), FocusRule::resolve(rules, c.sample, c.github, automatic))
          << c.name;
      EXPECT_EQ(matcher.candidates(c.sample), FocusRule::candidates(rules, c.sample)) << c.name;
    }
  }
}

TEST(RuleMatchingTest, WebsiteConditions) {
  struct WebCase {
    FocusRule rule;
    Sample sample;
    bool applies;
  };
  const FocusRule domainTest{.id = "d", .field = "domain", .keyword = "test", .project = "A"};
  const FocusRule root{.id = "u", .field = "url", .keyword = "https://example.com/", .project = "A"};
  const FocusRule port8080{.id = "u", .field = "url", .keyword = "https://example.com:8080/", .project = "A"};
  const FocusRule docs{.id = "u", .field = "url", .keyword = "https://example.com/docs", .project = "A"};
  const FocusRule scoped{.id = "d", .field = "domain", .keyword = "example.com", .appScope = "Work", .project = "A"};
  const FocusRule profile{.id = "d", .field = "domain", .keyword = "example.com", .project = "A",
                          .chromeProfile = "Personal"};
  const FocusRule profileID{.id = "d", .field = "domain", .keyword = "example.com", .project = "A",
                            .chromeProfileID = "Profile 1"};
  const std::vector<WebCase> cases = {
      {domainTest, {.app = "Chrome", .tab = tab("http://test/")}, true},
      {domainTest, {.app = "Chrome", .tab = tab("http://a.b.test/x")}, true},
      {domainTest, {.app = "Chrome", .tab = tab("http://mytest/")}, false},
      {domainTest, {.app = "Chrome", .tab = tab("http://test.example/")}, false},
      {domainTest, {.app = "Chrome", .title = "test"}, false},
      {root, {.app = "Chrome", .tab = tab("https://example.com/any/path?q=1")}, true},
      {root, {.app = "Chrome", .tab = tab("http://example.com/")}, false},
      {root, {.app = "Chrome", .tab = tab("https://www.example.com/")}, false},
      {port8080, {.app = "Chrome", .tab = tab("https://example.com:8080/a")}, true},
      {port8080, {.app = "Chrome", .tab = tab("https://example.com/a")}, false},
      {docs, {.app = "Chrome", .tab = tab("https://example.com/docs")}, true},
      {docs, {.app = "Chrome", .tab = tab("https://example.com/docs/intro")}, true},
      {docs, {.app = "Chrome", .tab = tab("https://example.com/docsite")}, false},
      {docs, {.app = "Chrome", .tab = tab("https://EXAMPLE.com:443/docs/")}, true},
      {scoped, {.app = "Chrome", .tab = tab("https://example.com/"), .chromeWindow = "work"}, true},
      {scoped, {.app = "Chrome", .tab = tab("https://example.com/"), .chromeWindow = "Wörk"}, true},
      {scoped, {.app = "Chrome", .tab = tab("https://example.com/"), .chromeWindow = "Work 2"}, false},
      {scoped, {.app = "Chrome", .tab = tab("https://example.com/")}, false},
      {profile, {.app = "Chrome", .tab = tab("https://example.com/"), .chromeProfile = "personal"}, true},
      {profile, {.app = "Chrome", .tab = tab("https://example.com/"), .chromeProfile = "Persönal"}, false},
      {profile, {.app = "Chrome", .tab = tab("https://example.com/")}, false},
      {profileID, {.app = "Chrome", .tab = tab("https://example.com/"), .chromeProfileID = "Profile 1"}, true},
      {profileID, {.app = "Chrome", .tab = tab("https://example.com/"), .chromeProfileID = "profile 1"}, false},
  };
  for (const WebCase& c : cases) {
    const bool applies = !FocusRule::candidates({c.rule}, c.sample).empty();
    EXPECT_EQ(applies, c.applies) << c.rule.toJSON().compactText() << " on "
                                  << (c.sample.tab ? c.sample.tab->originAndPath() : "no tab") << " / "
                                  << c.sample.chromeWindow.value_or("-") << " / "
                                  << c.sample.chromeProfile.value_or(c.sample.chromeProfileID.value_or("-"));
  }
}

TEST(RuleMatchingTest, TextTestsIgnoreCaseDiacriticsAndNormalForm) {
  struct TextCase {
    FocusRule rule;
    Sample sample;
    bool applies;
  };
  const std::vector<TextCase> cases = {
      {{.id = "a", .field = "app", .keyword = "slack", .project = "A"}, {.app = "Slack"}, true},
      {{.id = "a", .field = "app", .keyword = "cafe", .project = "A"}, {.app = "Café Notes"}, true},
      {{.id = "w", .field = "window", .keyword = "RÉSUMÉ", .project = "A"}, {.app = "x", .title = "my resume"}, true},
      {{.id = "w", .field = "window", .keyword = "re\u0301sume\u0301", .project = "A"},
       {.app = "x", .title = "Résumé"},
       true},
      {{.id = "w", .field = "window", .keyword = "standup", .project = "A"}, {.app = "x"}, false},
      {{.id = "w", .field = "window", .keyword = "standup", .appID = "us.zoom.xos"},
       {.app = "Zoom", .title = "standup"},
       false},
      {{.id = "w", .field = "window", .keyword = "standup", .appScope = "zo"}, {.app = "Zoom", .title = "standup"},
       true},
      {{.id = "w", .field = "window", .keyword = "standup", .appScope = "Teams"},
       {.app = "Zoom", .title = "standup"},
       false},
      // Identifiers compare exactly, but canonically equivalent texts are one text.
      {{.id = "a", .field = "app", .keyword = "", .appID = "caf\u00e9"}, {.app = "x", .appID = "cafe\u0301"}, true},
      {{.id = "a", .field = "app", .keyword = "", .appID = "cafe"}, {.app = "x", .appID = "Cafe"}, false},
  };
  for (const TextCase& c : cases) {
    const bool applies = !FocusRule::candidates({c.rule}, c.sample).empty();
    EXPECT_EQ(applies, c.applies) << c.rule.toJSON().compactText() << " on " << c.sample.app << " / "
                                  << c.sample.title.value_or("-");
  }
}

TEST(RuleMatchingTest, CandidatesKeepTheirInputOrder) {
  const std::vector<FocusRule> rules = {
      {.id = "z", .field = "app", .keyword = "Zoom", .project = "A"},
      {.id = "x", .field = "app", .keyword = "Slack", .project = "A"},
      {.id = "a", .field = "window", .keyword = "standup", .project = "B"},
      {.id = "m", .field = "app", .keyword = "oo", .project = "C"},
  };
  const auto kept = FocusRule::candidates(rules, {.app = "Zoom", .title = "standup"});
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].id, "z");
  EXPECT_EQ(kept[1].id, "a");
  EXPECT_EQ(kept[2].id, "m");
}

TEST(RuleMatchingTest, MatchGivesTheRuleOnlyWhenOneWins) {
  const FocusRule a{.id = "r2", .field = "window", .keyword = "standup", .project = "A"};
  const FocusRule b{.id = "r10", .field = "window", .keyword = "standup", .project = "B"};
  const Sample sample{.app = "Zoom", .title = "standup"};
  EXPECT_EQ(FocusRule::match({a}, sample, std::nullopt), a);
  EXPECT_EQ(FocusRule::match({a, b}, sample, githubRule), std::nullopt);
  EXPECT_EQ(FocusRule::match({}, sample, githubRule), githubRule);
  EXPECT_EQ(FocusRule::match({}, sample, std::nullopt), std::nullopt);
}

TEST(RuleMatchingTest, TheWinnerDoesNotDependOnTheOrderOfRules) {
  const Sample sample{.app = "Zoom", .appID = "us.zoom.xos", .title = "Weekly standup"};
  struct Set {
    std::vector<FocusRule> rules;
    Kind kind;
    std::string winner;
  };
  const std::vector<Set> sets = {
      {{{.id = "r2", .field = "window", .keyword = "standup", .project = "A"},
        {.id = "r10", .field = "window", .keyword = "STANDUP", .project = "A"},
        {.id = "r1", .field = "window", .keyword = "weekly", .project = "B"},
        {.id = "r3", .field = "app", .keyword = "Zoom", .project = "C"},
        {.id = "r0", .field = "app", .keyword = "Zoom", .project = "D", .appID = "us.zoom.xos"}},
       Kind::matched,
       "r10"},
      {{{.id = "r2", .field = "window", .keyword = "standup", .project = "A"},
        {.id = "r10", .field = "window", .keyword = "standup", .tag = "x", .project = "A"},
        {.id = "r3", .field = "app", .keyword = "Zoom", .project = "C"},
        {.id = "r4", .field = "window", .keyword = "weekly", .project = "A"}},
       Kind::conflict,
       ""},
      {{{.id = "i2", .field = "app", .keyword = "Zoom"},
        {.id = "i1", .field = "app", .keyword = "zoom"},
        {.id = "r2", .field = "window", .keyword = "standup", .project = "A"},
        {.id = "r3", .field = "window", .keyword = "Weekly standup", .project = "B"}},
       Kind::matched,
       "i1"},
  };
  for (const Set& set : sets) {
    std::vector<std::size_t> order(set.rules.size());
    std::iota(order.begin(), order.end(), 0);
    do {
      std::vector<FocusRule> rules;
      for (const std::size_t index : order) rules.push_back(set.rules[index]);
      const auto resolution = FocusRule::resolve(rules, sample, std::nullopt, {});
      ASSERT_EQ(resolution.kind(), set.kind);
      ASSERT_EQ(resolution.rule() ? resolution.rule()->id : "", set.winner);
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

TEST(RuleMatchingTest, ContainsWordFindsWholeWords) {
  struct WordCase {
    const char* text;
    const char* word;
    bool found;
  };
  const WordCase cases[] = {
      {"Weekly API review", "api", true},
      {"rapid prototyping", "api", false},
      {"rapid api", "api", true},
      {"codex-cli", "codex", true},
      {"codex2 notes", "codex", false},
      {"Atlas – planning", "Atlas", true},
      {"Atlastic", "Atlas", false},
      {"ÉCOLE", "ecole", true},
      {"préécole", "ecole", false},
      {"(atlas)", "Atlas", true},
      {"atlas_x", "atlas", true},
      // A mark on the next letter belongs to that letter.
      {"atlase\u0301", "atlas", false},
      {"atlas½", "atlas", false},
      {"١atlas", "atlas", false},
      {"日本語のメモ", "メモ", false},
      {"メモ 日本", "メモ", true},
      {"", "api", false},
      {"api", "", false},
      {"apiapi api", "api", true},
      {"apiapiapi", "api", false},
      // The search goes on from inside an occurrence, not from its end.
      {"xab ab ab", "ab ab", true},
  };
  for (const WordCase& c : cases) {
    EXPECT_EQ(FocusRule::containsWord(c.text, c.word), c.found) << c.text << " / " << c.word;
  }
}

}  // namespace
}  // namespace pendrel
