// The tracking rule value: JSON in and out, labels, strengths, the application restriction and equality.
#include "app/recorder/core/focus_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine/base/error.h"

namespace pendrel {
namespace {

FocusRule decoded(const std::string& text) { return FocusRule::fromJSON(JSON::parse(text)); }

TEST(FocusRuleTest, DecodesOptionalKeysMissingOrNull) {
  const FocusRule full = decoded(
      R"({"id": "r1", "field": "window", "keyword": "standup", "app_scope": "Zoom", "tag": "meet",)"
      R"( "project": "Atlas", "app_id": "us.zoom", "chrome_profile": "Work", "chrome_profile_id": "Profile 1",)"
      R"( "automatic": "project", "created_at": "2024-01-01"})");
  EXPECT_EQ(full, (FocusRule{"r1", "window", "standup", "Zoom", "meet", "Atlas", "us.zoom", "Work", "Profile 1",
                             "project"}));

  const FocusRule ignore = decoded(
      R"({"id": "r2", "field": "app", "keyword": "Slack", "project": null, "tag": null, "ignore": true})");
  EXPECT_TRUE(ignore.isIgnored());
  EXPECT_EQ(ignore, (FocusRule{"r2", "app", "Slack"}));
  EXPECT_EQ(ignore.toJSON().compactText(), R"({"id":"r2","field":"app","keyword":"Slack"})");
  EXPECT_FALSE(decoded(R"({"id": "r3", "field": "app", "keyword": "x", "project": "P"})").tag);
}

TEST(FocusRuleTest, RefusesMissingOrMistypedKeys) {
  const char* documents[] = {
      R"({"id": "r1", "field": "app"})",
      R"({"id": "r1", "field": "app", "keyword": null})",
      R"({"field": "app", "keyword": "x"})",
      R"({"id": 7, "field": "app", "keyword": "x"})",
      R"({"id": "r1", "field": "app", "keyword": "x", "tag": 3})",
      R"({"id": "r1", "field": "app", "keyword": "x", "project": false})",
      R"({"id": "r1", "field": "app", "keyword": "x", "automatic": ["a"]})",
      R"(["r1", "app", "x"])",
  };
  for (const char* document : documents) {
    EXPECT_THROW(decoded(document), EngineError) << document;
  }
}

TEST(FocusRuleTest, EncodesPresentKeysInOrderAndRoundTrips) {
  FocusRule rule{"r1", "url", "https://example.com/docs"};
  rule.project = "Docs";
  rule.chromeProfileID = "Profile 2";
  rule.tag = "reading";
  EXPECT_EQ(rule.toJSON().compactText(),
            R"({"id":"r1","field":"url","keyword":"https://example.com/docs","tag":"reading",)"
            R"("project":"Docs","chrome_profile_id":"Profile 2"})");
  EXPECT_EQ(FocusRule::fromJSON(rule.toJSON()), rule);
}

TEST(FocusRuleTest, LabelsEachCondition) {
  struct Case {
    const char* field;
    bool appID;
    const char* label;
  };
  const Case cases[] = {
      {"github", false, "GitHub"},     {"window", true, "Window title"}, {"domain", false, "Domain"},
      {"url", false, "URL prefix"},    {"app", true, "App"},             {"app", false, "App name contains"},
      {"other", true, "App"},          {"other", false, "App name contains"},
  };
  for (const Case& c : cases) {
    FocusRule rule{"r", c.field, "k"};
    if (c.appID) rule.appID = "com.example";
    EXPECT_EQ(rule.fieldLabel(), c.label) << c.field << " " << c.appID;
  }
}

TEST(FocusRuleTest, KnowsWhatItNeedsRead) {
  EXPECT_TRUE((FocusRule{"r", "window", "k"}.needsWindowTitle()));
  EXPECT_FALSE((FocusRule{"r", "app", "k"}.needsWindowTitle()));
  EXPECT_TRUE((FocusRule{"r", "domain", "k"}.needsBrowserTab()));
  EXPECT_TRUE((FocusRule{"r", "url", "k"}.needsBrowserTab()));
  EXPECT_FALSE((FocusRule{"r", "window", "k"}.needsBrowserTab()));
}

TEST(FocusRuleTest, ScoresByFieldQualifiersAndKeywordLength) {
  struct Case {
    FocusRule rule;
    std::int64_t strength;
  };
  const std::string tenCharacters = "abcdefghij";
  const std::string url25 = "https://example.com/a/bcd";
  ASSERT_EQ(url25.size(), 25u);
  const std::vector<Case> cases = {
      {{"r", "app", "Slack"}, 5},
      {{"r", "app", "Slack", std::nullopt, std::nullopt, "P", "com.tinyspeck.slackmacgap"}, 700},
      {{"r", "app", "Slack", std::nullopt, std::nullopt, "P", "com.google.Chrome", std::nullopt, "Profile 1"}, 1400},
      {{"r", "window", "standup"}, 2007},
      {{"r", "window", "standup", "Zoom"}, 2707},
      {{"r", "window", "standup", "Zoom", std::nullopt, "P", "us.zoom.xos"}, 3407},
      {{"r", "domain", tenCharacters}, 4010},
      {{"r", "url", url25, std::nullopt, std::nullopt, "P", std::nullopt, std::nullopt, "Profile 1"}, 6725},
      {{"r", "domain", "example.com", "Work", std::nullopt, "P", std::nullopt, "Personal"}, 4000 + 1400 + 11},
      // Keyword lengths count user-perceived characters.
      {{"r", "window", "cafe\u0301 🇫🇷"}, 2006},
      {{"r", "github", "owner/repo"}, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.rule.strength(), c.strength) << c.rule.toJSON().compactText();
  }
}

TEST(FocusRuleTest, AppliesToApplicationsByIdentifierOrScope) {
  struct Case {
    std::optional<std::string> appID;
    std::optional<std::string> appScope;
    std::string name;
    std::optional<std::string> id;
    bool applies;
  };
  const std::vector<Case> cases = {
      {"com.example.app", std::nullopt, "Example", "com.example.app", true},
      {"com.example.app", std::nullopt, "Example", "com.example.App", false},
      {"com.example.app", std::nullopt, "com.example.app", std::nullopt, false},
      {std::nullopt, std::nullopt, "Anything", std::nullopt, true},
      {std::nullopt, "codex", "Electron", "com.openai.codex", true},
      {std::nullopt, "codex", "Electron", "com.example.electron", false},
      {std::nullopt, "cafe", "Café Notes", std::nullopt, true},
      {std::nullopt, "CAFÉ", "cafe\u0301 notes", std::nullopt, true},
      {std::nullopt, "", "Anything", std::nullopt, false},
  };
  for (const Case& c : cases) {
    FocusRule rule{"r", "window", "k"};
    rule.appID = c.appID;
    rule.appScope = c.appScope;
    EXPECT_EQ(rule.appliesToApp(c.name, c.id), c.applies) << c.name << " / " << c.appScope.value_or("-");
  }
}

TEST(FocusRuleTest, EqualityCoversEveryFieldAndCanonicalEquivalence) {
  const FocusRule base{"r1", "window", "Café", "Zoom", "t", "P", "id", "prof", "pid", std::nullopt};
  EXPECT_EQ(base, (FocusRule{"r1", "window", "Cafe\u0301", "Zoom", "t", "P", "id", "prof", "pid", std::nullopt}));
  std::vector<FocusRule> changed(10, base);
  changed[0].id = "r2";
  changed[1].field = "app";
  changed[2].keyword = "Cafe";
  changed[3].appScope.reset();
  changed[4].tag = "T";
  changed[5].project.reset();
  changed[6].appID = "id2";
  changed[7].chromeProfile.reset();
  changed[8].chromeProfileID = "pid2";
  changed[9].automatic = "project";
  for (const FocusRule& other : changed) {
    EXPECT_FALSE(other == base) << other.toJSON().compactText();
  }
}

TEST(FocusRuleTest, ResolutionsCompareByCaseAndRule) {
  using Resolution = FocusRule::Resolution;
  const FocusRule a{"a", "app", "x"};
  const FocusRule b{"b", "app", "x"};
  EXPECT_EQ(Resolution::matched(a), Resolution::matched(a));
  EXPECT_NE(Resolution::matched(a), Resolution::matched(b));
  EXPECT_NE(Resolution::matched(a), Resolution::conflict());
  EXPECT_NE(Resolution::unmatched(), Resolution::conflict());
  EXPECT_EQ(Resolution::matched(a).rule(), a);
  EXPECT_EQ(Resolution::conflict().rule(), std::nullopt);
  EXPECT_EQ(Resolution::unmatched().rule(), std::nullopt);
}

}  // namespace
}  // namespace pendrel
