// The tracking configuration reader, on what the command line prints for a ledger set up through it.
#include "app/recorder/core/focus_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/all/core.h"
#include "core/cli/entry.h"
#include "core/engine/base/error.h"
#include "core/engine/base/values.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// A ledger set up once through the command line with every kind of rule,
// route and mapping, and the configuration document it prints for it.
class FocusConfigTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = std::make_unique<test::TempFolder>();
    const std::vector<std::vector<std::string>> commands = {
        {"init", "--timezone", "UTC"},
        {"client", "save", "Acme"},
        {"project", "add", "Atlas", "--kind", "billable", "--client", "Acme"},
        {"project", "add", "Beta", "--kind", "internal"},
        {"project", "add", "Gamma Notes", "--kind", "personal"},
        {"focus", "save-rule", "--project", "Atlas", "--field", "app", "--app-id", "com.example.atlas", "--keyword",
         "Atlas App"},
        {"focus", "save-rule", "--project", "Atlas", "--field", "window", "--keyword", "standup", "--app-scope", "Zoom",
         "--tag", "meet"},
        {"focus", "save-rule", "--ignore", "--field", "app", "--keyword", "Slack"},
        {"focus", "save-rule", "--project", "Beta", "--field", "domain", "--keyword", "example.com",
         "--chrome-profile-id", "Profile 1"},
        {"focus", "save-rule", "--project", "Beta", "--field", "url", "--keyword", "https://docs.example.com/guide"},
        {"github", "set", "Atlas", "Owner/Repo"},
        {"github", "set", "Beta", "owner/repo"},
        {"github", "route-pr", "Beta", "12"},
        {"github", "set", "Gamma Notes", "other/solo"},
        {"focus", "chrome-client", "Profile 1", "--client", "Acme"},
        {"focus", "slack-client", "--workspace", "T0123ABC", "--client", "Acme"},
        {"focus", "slack-client", "--desktop-name", "Acme HQ", "--client", "Acme"},
        {"focus", "details", "--state", "on"},
        {"focus", "auto-rules", "Beta", "--state", "off"},
        {"focus", "config", "--enabled", "on"},
        {"focus", "config"},
    };
    const Values::Environment environment = {{"HOME", folder->path()}, {"TZ", "UTC"}};
    for (const auto& command : commands) {
      std::vector<std::string> arguments = {"--db", *folder / "ledger.db"};
      arguments.insert(arguments.end(), command.begin(), command.end());
      std::istringstream in;
      std::ostringstream out;
      std::ostringstream err;
      const int status = PendrelCLI::main(arguments, environment, in, out, err, Core::operations());
      ASSERT_EQ(status, PendrelCLI::success) << command[0] << " " << command[1] << ": " << err.str();
      document = out.str();
    }
  }
  static void TearDownTestSuite() { folder.reset(); }

  static JSON parsed() { return JSON::parse(document); }

  static inline std::unique_ptr<test::TempFolder> folder;
  static inline std::string document;
};

const FocusRule& byKeyword(const std::vector<FocusRule>& rules, const std::string& keyword) {
  const auto found = std::find_if(rules.begin(), rules.end(), [&](const FocusRule& rule) { return rule.keyword == keyword; });
  EXPECT_NE(found, rules.end()) << keyword;
  return *found;
}

TEST_F(FocusConfigTest, ReadsTheProgramsDocument) {
  const FocusConfig config = FocusConfig::decode(document);
  EXPECT_TRUE(config.enabled);
  EXPECT_EQ(config.keepDetails, true);
  ASSERT_EQ(config.rules.size(), 5u) << document;

  const std::vector<FocusRule> expected = {
      {.field = "app", .keyword = "Atlas App", .project = "Atlas", .appID = "com.example.atlas"},
      {.field = "window", .keyword = "standup", .appScope = "Zoom", .tag = "meet", .project = "Atlas"},
      {.field = "app", .keyword = "Slack"},
      {.field = "domain", .keyword = "example.com", .project = "Beta", .chromeProfileID = "Profile 1"},
      {.field = "url", .keyword = "https://docs.example.com/guide", .project = "Beta"},
  };
  for (FocusRule rule : expected) {
    const FocusRule& read = byKeyword(config.rules, rule.keyword);
    EXPECT_FALSE(read.id.empty());
    rule.id = read.id;
    EXPECT_EQ(read, rule) << rule.keyword;
  }
  EXPECT_TRUE(byKeyword(config.rules, "Slack").isIgnored());

  ASSERT_TRUE(config.autoRules);
  EXPECT_FALSE(config.autoRules->empty());
  for (const FocusRule& rule : *config.autoRules) {
    EXPECT_TRUE(rule.automatic) << rule.keyword;
    EXPECT_NE(rule.project, "Beta") << rule.keyword;
  }
  EXPECT_EQ(config.autoRulesOff, std::vector<std::string>{"Beta"});

  const GitHubRoutes routes = {
      {"owner/repo", GitHubRoute{std::nullopt, {{"12", "Beta"}}}},
      {"other/solo", GitHubRoute{"Gamma Notes", {}}},
  };
  EXPECT_EQ(config.githubRoutes, routes);
  EXPECT_EQ(config.chromeProfileClients, (std::map<std::string, std::string>{{"Profile 1", "Acme"}}));
  ASSERT_TRUE(config.slackWorkspaceClients);
  ASSERT_EQ(config.slackWorkspaceClients->size(), 2u);
  for (const SlackWorkspaceClient& mapping : *config.slackWorkspaceClients) {
    EXPECT_EQ(mapping.client, "Acme");
    EXPECT_TRUE(mapping.workspaceID == "T0123ABC" || mapping.desktopName == "Acme HQ");
  }

  // The routed pull request of the real routes assigns its page.
  const auto page = GitHubPage::fromTab(*TabAddress::parse("https://github.com/owner/repo/pull/12"), config.githubRoutes);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->match(config.githubRoutes)->project, "Beta");
}

// Optional keys: missing and null are the same; [] and {} are present and empty.
TEST_F(FocusConfigTest, OptionalKeysMissingNullOrEmpty) {
  const char* optionalKeys[] = {"auto_rules", "auto_rules_off", "chrome_profile_clients", "keep_details",
                                "slack_workspace_clients"};
  JSON missing = parsed();
  JSON null = parsed();
  for (const char* key : optionalKeys) {
    std::erase_if(*missing.mutablePairs(), [&](const JSON::Pair& pair) { return pair.first == key; });
    null.set(key, JSON());
  }
  const FocusConfig bare = FocusConfig::decode(missing.compactText());
  EXPECT_EQ(FocusConfig::decode(null.compactText()), bare);
  EXPECT_FALSE(bare.autoRules || bare.autoRulesOff || bare.chromeProfileClients || bare.keepDetails ||
               bare.slackWorkspaceClients);
  EXPECT_EQ(bare.rules.size(), 5u);

  JSON empty = parsed();
  empty.set("auto_rules", JSON::array());
  empty.set("chrome_profile_clients", JSON::object());
  empty.set("rules", JSON::array());
  const FocusConfig emptied = FocusConfig::decode(empty.compactText());
  EXPECT_EQ(emptied.autoRules, std::vector<FocusRule>{});
  EXPECT_EQ(emptied.chromeProfileClients, (std::map<std::string, std::string>{}));
  EXPECT_TRUE(emptied.rules.empty());

  JSON extra = parsed();
  extra.set("something_new", JSON::object({{"x", 1}}));
  EXPECT_EQ(FocusConfig::decode(extra.compactText()), FocusConfig::decode(document));
}

TEST_F(FocusConfigTest, EveryBrokenVariantFailsWhole) {
  const auto member = [](JSON& object, std::string_view key) -> JSON& {
    const auto pairs = object.mutablePairs();
    return std::find_if(pairs->begin(), pairs->end(), [&](const JSON::Pair& pair) { return pair.first == key; })->second;
  };
  const auto first = [&](JSON& doc, std::string_view key) -> JSON& { return member(doc, key).mutableArray()->front(); };
  const auto dropKey = [](JSON& object, const char* key) {
    std::erase_if(*object.mutablePairs(), [&](const JSON::Pair& pair) { return pair.first == key; });
  };
  struct Variant {
    const char* name;
    std::function<void(JSON&)> apply;
  };
  const std::vector<Variant> variants = {
      {"no enabled", [&](JSON& doc) { dropKey(doc, "enabled"); }},
      {"null enabled", [](JSON& doc) { doc.set("enabled", JSON()); }},
      {"enabled as text", [](JSON& doc) { doc.set("enabled", "true"); }},
      {"enabled as number", [](JSON& doc) { doc.set("enabled", 1); }},
      {"no rules", [&](JSON& doc) { dropKey(doc, "rules"); }},
      {"rules as object", [](JSON& doc) { doc.set("rules", JSON::object()); }},
      {"no github_routes, even without rules",
       [&](JSON& doc) {
         dropKey(doc, "github_routes");
         doc.set("rules", JSON::array());
       }},
      {"null github_routes", [](JSON& doc) { doc.set("github_routes", JSON()); }},
      {"github_routes as list", [](JSON& doc) { doc.set("github_routes", JSON::array()); }},
      {"a rule without keyword", [&](JSON& doc) { dropKey(first(doc, "rules"), "keyword"); }},
      {"a rule with a numeric id", [&](JSON& doc) { first(doc, "rules").set("id", 5); }},
      {"a rule with a boolean project", [&](JSON& doc) { first(doc, "rules").set("project", true); }},
      {"a rule that is a string", [&](JSON& doc) { first(doc, "rules") = JSON("rule"); }},
      {"an automatic rule without field",
       [&](JSON& doc) { dropKey(first(doc, "auto_rules"), "field"); }},
      {"auto_rules as object", [](JSON& doc) { doc.set("auto_rules", JSON::object()); }},
      {"auto_rules_off holding a number", [](JSON& doc) { doc.set("auto_rules_off", JSON::array({1})); }},
      {"a route without pull_requests",
       [](JSON& doc) { doc.set("github_routes", JSON::object({{"a/b", JSON::object({{"project", "A"}})}})); }},
      {"a route with a numeric project",
       [](JSON& doc) {
         doc.set("github_routes",
                 JSON::object({{"a/b", JSON::object({{"project", 1}, {"pull_requests", JSON::object()}})}}));
       }},
      {"a pull request routed to a number",
       [](JSON& doc) {
         doc.set("github_routes",
                 JSON::object({{"a/b", JSON::object({{"project", "A"}, {"pull_requests", JSON::object({{"1", 2}})}})}}));
       }},
      {"a route that is a string", [](JSON& doc) { doc.set("github_routes", JSON::object({{"a/b", "A"}})); }},
      {"a Chrome client that is a number",
       [](JSON& doc) { doc.set("chrome_profile_clients", JSON::object({{"Profile 1", 3}})); }},
      {"chrome_profile_clients as list", [](JSON& doc) { doc.set("chrome_profile_clients", JSON::array()); }},
      {"keep_details as text", [](JSON& doc) { doc.set("keep_details", "1"); }},
      {"a Slack mapping without client",
       [&](JSON& doc) { dropKey(first(doc, "slack_workspace_clients"), "client"); }},
      {"a Slack mapping that is a string",
       [](JSON& doc) { doc.set("slack_workspace_clients", JSON::array({"Acme"})); }},
      {"a document that is a list", [](JSON& doc) { doc = JSON::array({doc}); }},
  };
  for (const Variant& variant : variants) {
    JSON doc = parsed();
    variant.apply(doc);
    EXPECT_THROW(FocusConfig::decode(doc.compactText()), EngineError) << variant.name;
  }
  EXPECT_THROW(FocusConfig::decode("{\"enabled\": true,"), EngineError);
  EXPECT_THROW(FocusConfig::decode(""), EngineError);
}

}  // namespace
}  // namespace pendrel
