// The records' computed values: token sums, categories, titles and contexts, labels, look-ups and identities.
#include <gtest/gtest.h>

#include <unordered_set>

#include "app/model/core/snapshot.h"

namespace pendrel {
namespace {

TEST(Records, TokenSums) {
  EXPECT_EQ((Tokens{100, 20, 3, 7}.total()), 130);
  EXPECT_EQ(Tokens().total(), 0);
  Summary empty{.tokensWithoutPrice = 30};
  EXPECT_EQ(empty.allTokens(), 0);
  EXPECT_EQ(empty.pricedTokens(), -30);
  // The providers' own counts, not their models'.
  Summary summary{.agents = {{"codex", AgentUsage{.tokens = {100, 20, 3, 7}, .models = {{"m", {1000, 0, 0, 0}}}}},
                             {"claude", AgentUsage{.tokens = {5, 0, 0, 5}}}},
                  .tokensWithoutPrice = 40};
  EXPECT_EQ(summary.allTokens(), 140);
  EXPECT_EQ(summary.pricedTokens(), 100);
}

TEST(Records, ProjectCategory) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"billable", "Client work"}, {"internal", "Internal"}, {"personal", "Personal"},
      {"Billable", "Personal"},    {"", "Personal"},
  };
  for (const auto& [kind, category] : cases) EXPECT_EQ(Project{.kind = kind}.category(), category) << kind;
}

TEST(Records, LastPathComponent) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/Users/ann/src/app", "app"}, {"/Users/ann/src/app/", "app"}, {"app", "app"},
      {"/", "/"},                    {"//", "/"},                     {"/a//", "a"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(lastPathComponent(path), name) << path;
}

AgentChat chat(std::optional<std::string> title, std::optional<std::string> context) {
  return {.id = "c", .lastAt = 0, .title = std::move(title), .sourceContext = std::move(context)};
}

// Title and context of a group: the one chat's title, and the context all
// chats share, else the folder's name when the title differs from it.
TEST(Records, ActivityTitleAndContext) {
  struct Case {
    std::optional<std::string> folder;
    std::optional<std::vector<AgentChat>> sessions;
    std::string title;
    std::optional<std::string> context;
  };
  const std::string app = "/Users/ann/src/app";
  const std::vector<Case> cases{
      {app, std::nullopt, "app", std::nullopt},
      {app, std::vector<AgentChat>{}, "app", std::nullopt},
      {app, std::vector{chat("Fix login", "Slack")}, "Fix login", "Slack"},
      {app, std::vector{chat("Fix login", std::nullopt)}, "Fix login", "app"},
      {app, std::vector{chat(std::nullopt, std::nullopt)}, "app", std::nullopt},
      {app, std::vector{chat("A", "Ctx"), chat("B", "Ctx")}, "app", "Ctx"},
      {app, std::vector{chat("A", "One"), chat("B", "Two")}, "app", std::nullopt},
      {app, std::vector{chat("A", "One"), chat("B", std::nullopt)}, "app", std::nullopt},
      {std::nullopt, std::nullopt, "Unknown folder", std::nullopt},
      {std::nullopt, std::vector{chat("Fix", std::nullopt)}, "Fix", std::nullopt},
      {std::nullopt, std::vector{chat("A", "Ctx"), chat(std::nullopt, "Ctx")}, "Unknown folder", "Ctx"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Activity activity{.provider = "codex", .folder = cases[i].folder, .sessions = cases[i].sessions};
    EXPECT_EQ(activity.displayTitle(), cases[i].title) << i;
    EXPECT_EQ(activity.sourceContext(), cases[i].context) << i;
  }
  EXPECT_EQ((Activity{.folder = app}.folderName()), "app");
  EXPECT_EQ(Activity{}.folderName(), "Unknown folder");
}

TEST(Records, ActivityRepoUsageAndIdentity) {
  Activity activity{.provider = "codex", .githubRepo = "acme/site", .folderRepo = "acme/app"};
  EXPECT_EQ(activity.repo(), "acme/site");
  activity.githubRepo.reset();
  EXPECT_EQ(activity.repo(), "acme/app");
  activity.folderRepo.reset();
  EXPECT_EQ(activity.repo(), std::nullopt);

  EXPECT_EQ(activity.usage(), nullptr);
  activity.summary.agents["claude"] = AgentUsage{.tokens = {1, 0, 0, 0}};
  EXPECT_EQ(activity.usage(), nullptr);
  activity.summary.agents["codex"] = AgentUsage{.tokens = {2, 0, 0, 0}};
  ASSERT_NE(activity.usage(), nullptr);
  EXPECT_EQ(activity.usage()->tokens.input, 2);

  const Activity branched{.provider = "codex", .folder = "/a", .branch = "main"};
  const Activity unbranched{.provider = "codex", .folder = "/a"};
  EXPECT_NE(branched.id(), unbranched.id());
  EXPECT_EQ(unbranched.id(), (Activity{.provider = "codex", .folder = "/a", .lastAt = 5}.id()));
}

TEST(Records, DateLabel) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases{
      {"2025-03-01", "2025-04-01", "Mar 1 \u2013 Mar 31, 2025"},
      {"2024-12-29", "2025-01-05", "Dec 29, 2024 \u2013 Jan 4, 2025"},
      {"2025-03-05", "2025-03-06", "Mar 5 \u2013 Mar 5, 2025"},
      {"2024-02-01", "2024-03-01", "Feb 1 \u2013 Feb 29, 2024"},
      {"0999-12-31", "1000-01-02", "Dec 31, 0999 \u2013 Jan 1, 1000"},
      {"this week", "2025-03-06", "this week"},
      {"2025-03-05", "soon", "2025-03-05"},
      {"2025-02-30", "2025-03-06", "2025-02-30"},
      {"2025-03-05", "2025-3-6", "2025-03-05"},
  };
  for (const auto& [start, end, label] : cases) {
    EXPECT_EQ((Snapshot{.start = start, .endExclusive = end}.dateLabel()), label) << start << " " << end;
  }
}

TEST(Records, RangeAndUnassigned) {
  Snapshot snapshot{.start = "2025-03-01", .endExclusive = "2025-04-01"};
  EXPECT_EQ(snapshot.range(), (std::vector<std::string>{"--start", "2025-03-01", "--end", "2025-04-01"}));
  EXPECT_TRUE(snapshot.unassigned().empty());
  snapshot.activity = {Activity{.provider = "a", .client = "Acme"}, Activity{.provider = "b", .project = "P"},
                       Activity{.provider = "c"}};
  const std::vector<Activity> unassigned = snapshot.unassigned();
  ASSERT_EQ(unassigned.size(), 2u);
  EXPECT_EQ(unassigned[0].provider, "a");
  EXPECT_EQ(unassigned[1].provider, "c");
}

TEST(Records, BillingTermsLookUps) {
  const BillingTerms unnamed{.humanRate = "10.00"};
  const BillingTerms upper{.name = "Acme", .humanRate = "20.00"};
  const BillingTerms lower{.name = "acme", .humanRate = "30.00"};
  const BillingTerms again{.name = "Acme", .humanRate = "40.00"};
  const BillingTermsListing listing{.clients = {unnamed, upper, lower, again}, .projects = {lower}};
  struct Case {
    std::string name;
    std::optional<std::string> rate;
  };
  for (const Case& c : std::vector<Case>{{"Acme", "20.00"}, {"acme", "30.00"}, {"ACME", std::nullopt},
                                         {"", std::nullopt}}) {
    const auto found = listing.client(c.name);
    EXPECT_EQ(found ? found->humanRate : std::nullopt, c.rate) << c.name;
  }
  EXPECT_EQ(listing.project("acme")->humanRate, "30.00");
  EXPECT_FALSE(listing.project("Acme"));
  const BillingTerms& empty = BillingTerms::empty;
  EXPECT_FALSE(empty.name || empty.humanRate || empty.agentMode || empty.agentRate || empty.usageMarkup ||
               empty.monthlyCap);
}

TEST(Records, Identities) {
  EXPECT_EQ((ModelPrice{.provider = "openrouter", .model = "anthropic/claude"}.id()), "openrouter:anthropic/claude");
  EXPECT_EQ((ModelPrice{.provider = "claude", .model = "opus"}.id()), "claude:opus");
  EXPECT_EQ(BillingSummary::ClientBill{}.id(), "");
  EXPECT_EQ(BillingSummary::ClientBill{.client = "Acme"}.id(), "Acme");
  EXPECT_EQ(BillingSummary::Line{.item = "agent_usage"}.id(), "agent_usage");
}

TEST(Records, TogglAccountAndProjects) {
  TogglAccount account{.workspaceId = 2, .workspaces = {{1, "Main"}, {2, "Side"}, {2, "Later"}}};
  EXPECT_EQ(account.workspaceName(), "Side");
  account.workspaceId = 3;
  EXPECT_EQ(account.workspaceName(), std::nullopt);
  account.workspaceId.reset();
  EXPECT_EQ(account.workspaceName(), std::nullopt);

  const TogglAccount::Workspace main{1, "Main"};
  EXPECT_EQ(main, (TogglAccount::Workspace{1, "Main"}));
  EXPECT_NE(main, (TogglAccount::Workspace{1, "Other"}));
  const std::unordered_set<TogglAccount::Workspace> set{main, {1, "Other"}, {1, "Main"}};
  EXPECT_EQ(set.size(), 2u);

  EXPECT_EQ((TogglProject{42, "Website", false, std::nullopt}.label()), "Website \u00B7 #42");
  EXPECT_EQ((TogglProject{42, "Website", true, std::nullopt}.label()), "Website (archived) \u00B7 #42");
}

// The project list keeps its keys as written: a camel-case workspace key is not the field.
TEST(Records, TogglProjectListKeysAreFixed) {
  const auto projects = Decoding::decode<std::vector<TogglProject>>(
      R"([{"id": 1, "name": "A", "archived": false, "workspace_id": 7},
          {"id": 2, "name": "B", "archived": true, "workspaceId": 7, "extra": null}])",
      Decoding::Keys::snakeCase);
  ASSERT_EQ(projects.size(), 2u);
  EXPECT_EQ(projects[0].workspaceId, 7);
  EXPECT_EQ(projects[1].workspaceId, std::nullopt);
  EXPECT_TRUE(projects[1].archived);
  for (const char* text : {R"([{"id": 1, "name": "A", "archived": false}, {"id": 2, "name": "B"}])",
                                  R"([{"id": 1.5, "name": "A", "archived": false}])",
                                  R"([{"Id": 1, "name": "A", "archived": false}])"}) {
    EXPECT_THROW(Decoding::decode<std::vector<TogglProject>>(text, Decoding::Keys::verbatim), DecodingError) << text;
  }
}

TEST(Records, GitHubStatus) {
  for (GitHubStatus status :
       {GitHubStatus::connected, GitHubStatus::missing, GitHubStatus::unverified, GitHubStatus::unavailable}) {
    EXPECT_EQ(parseGitHubStatus(rawValue(status)), status);
    EXPECT_EQ(Decoding::decode<GitHubStatus>("\"" + std::string(rawValue(status)) + "\"", Decoding::Keys::verbatim),
              status);
  }
  EXPECT_EQ(description(GitHubStatus::missing), "Install GitHub CLI, then run gh auth login in Terminal.");
  EXPECT_EQ(description(GitHubStatus::unavailable), "GitHub CLI did not respond. Check your connection and try again.");
  EXPECT_EQ(parseGitHubStatus("Connected"), std::nullopt);
  for (const char* text : {"\"Connected\"", "\"\"", "1", "null", "[\"connected\"]"}) {
    EXPECT_THROW(Decoding::decode<GitHubStatus>(text, Decoding::Keys::verbatim), DecodingError) << text;
  }
}

TEST(Records, SnakeCaseConversion) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"end_exclusive", "endExclusive"},
      {"api_equivalent_usd", "apiEquivalentUsd"},
      {"start", "start"},
      {"endExclusive", "endExclusive"},
      {"_private_key", "_privateKey"},
      {"trailing_", "trailing_"},
      {"__", "__"},
      {"a__b", "aB"},
      {"API_URL", "apiUrl"},
      {"", ""},
  };
  for (const auto& [key, field] : cases) {
    EXPECT_EQ(Decoding::camelCase(key), field) << key;
    EXPECT_TRUE(Decoding::convertsTo(key, field)) << key;
    EXPECT_FALSE(Decoding::convertsTo(key, field + "x")) << key;
  }
  EXPECT_FALSE(Decoding::convertsTo("end_exclusive", "endExclusiv"));
  EXPECT_FALSE(Decoding::convertsTo("end_exclusive", "end_exclusive"));
}

}  // namespace
}  // namespace pendrel
