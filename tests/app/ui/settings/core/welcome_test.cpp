// The welcome screen's project form (the command, the client, the rate check, Start's state), its step counts and the
// tracking sources it reports: agents found on disk, the browser row and the GitHub row.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/ui/settings/core/welcome_form.h"
#include "app/ui/settings/core/welcome_sources.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using Vector = std::vector<std::string>;

WelcomeForm form(std::string name, std::string client, std::string rate) {
  return {std::move(name), std::move(client), std::move(rate), true, "Me", "USD"};
}

TEST(WelcomeForm, CommandForEachNameClientAndRate) {
  struct Case {
    std::string name, client, rate;
    std::optional<Vector> arguments;
  };
  const Vector internal = {"project", "add", "--new-only", "--kind=internal", "--client=Me", "--", "Website redesign"};
  const std::vector<Case> cases = {
      {"Website redesign", "", "", internal},
      {"Website redesign", "", "85,5", internal},
      {"Website redesign", "Acme", "",
       Vector{"project", "add", "--new-only", "--kind=billable", "--client=Acme", "--", "Website redesign"}},
      {"Website redesign", "Acme", "85,5",
       Vector{"project", "add", "--new-only", "--kind=billable", "--client=Acme", "--human-rate=85.5", "--",
              "Website redesign"}},
      {" Website redesign\n", " Acme ", " 85 ",
       Vector{"project", "add", "--new-only", "--kind=billable", "--client=Acme", "--human-rate=85", "--",
              "Website redesign"}},
      {"Website redesign", "Acme", "85,50",
       Vector{"project", "add", "--new-only", "--kind=billable", "--client=Acme", "--human-rate=85.50", "--",
              "Website redesign"}},
      // A client typed exactly as the self client is the self client: no rate, even one typed before.
      {"Website redesign", "Me", "85", internal},
      {"Website redesign", "me", "",
       Vector{"project", "add", "--new-only", "--kind=billable", "--client=me", "--", "Website redesign"}},
      {"Website redesign", "Acme", "   ",
       Vector{"project", "add", "--new-only", "--kind=billable", "--client=Acme", "--", "Website redesign"}},
      // A name that looks like an option stays the positional.
      {"--kind=internal", "Acme", "",
       Vector{"project", "add", "--new-only", "--kind=billable", "--client=Acme", "--", "--kind=internal"}},
      {"", "Acme", "85", std::nullopt},
      {"  \t", "", "", std::nullopt},
      {"Website redesign", "Acme", "85.555", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.name + "] [" + c.client + "] [" + c.rate + "]");
    EXPECT_EQ(WelcomeForms::arguments(form(c.name, c.client, c.rate)), c.arguments);
  }
}

TEST(WelcomeForm, ARateTypedThenTheClientClearedGivesAnInternalProject) {
  WelcomeForm typed = form("Website redesign", "Acme", "85");
  EXPECT_TRUE(WelcomeForms::showsRate(typed));
  typed.client.clear();
  EXPECT_FALSE(WelcomeForms::showsRate(typed));
  EXPECT_EQ(WelcomeForms::arguments(typed),
            (Vector{"project", "add", "--new-only", "--kind=internal", "--client=Me", "--", "Website redesign"}));
}

TEST(WelcomeForm, TheSnapshotsSelfClientNamesTheInternalClient) {
  WelcomeForm ours = form("Website redesign", "", "");
  ours.snapshotSelfClient = "Studio";
  EXPECT_EQ(WelcomeForms::arguments(ours),
            (Vector{"project", "add", "--new-only", "--kind=internal", "--client=Studio", "--", "Website redesign"}));
  ours.client = "Me";
  EXPECT_TRUE(WelcomeForms::billable(ours));
  // Without a snapshot the field's own default stands.
  ours.hasSnapshot = false;
  EXPECT_EQ(WelcomeForms::selfClient(ours), "Me");
  EXPECT_FALSE(WelcomeForms::billable(ours));
}

TEST(WelcomeForm, StartIsRefusedForAnInvalidRateOrANameWithoutSnapshot) {
  struct Case {
    std::string label;
    WelcomeForm form;
    bool canStart;
    std::optional<std::string> hint;
  };
  const std::string hint = "Enter a rate with up to two decimal places, or leave it blank.";
  WelcomeForm noSnapshot = form("Website redesign", "", "");
  noSnapshot.hasSnapshot = false;
  WelcomeForm emptyWithoutSnapshot = form("", "Acme", "");
  emptyWithoutSnapshot.hasSnapshot = false;
  const std::vector<Case> cases = {
      {"a name and no snapshot", noSnapshot, false, std::nullopt},
      {"no name and no snapshot", emptyWithoutSnapshot, true, std::nullopt},
      {"85.555", form("Website redesign", "Acme", "85.555"), false, hint},
      {"1,2,3", form("Website redesign", "Acme", "1,2,3"), false, hint},
      {"abc", form("Website redesign", "Acme", "abc"), false, hint},
      {"abc with an empty name", form("", "Acme", "abc"), false, hint},
      {"abc for the self client", form("Website redesign", "Me", "abc"), true, std::nullopt},
      {"an empty name", form("", "", ""), true, std::nullopt},
      {"85", form("Website redesign", "Acme", "85"), true, std::nullopt},
      {"85,50", form("Website redesign", "Acme", "85,50"), true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(WelcomeForms::canStart(c.form), c.canStart);
    EXPECT_EQ(WelcomeForms::rateHint(c.form), c.hint);
    EXPECT_EQ(WelcomeForms::invalidRate(c.form), c.hint.has_value());
  }
}

TEST(WelcomeForm, RatePlaceholderNamesTheLedgersCurrency) {
  WelcomeForm typed = form("", "Acme", "");
  EXPECT_EQ(WelcomeForms::ratePlaceholder(typed), "USD per hour");
  typed.hasSnapshot = false;
  EXPECT_EQ(WelcomeForms::ratePlaceholder(typed), "EUR per hour");
}

TEST(WelcomeStep, RawValuesAndCounts) {
  EXPECT_EQ(WelcomeForms::step(0), WelcomeStep::welcome);
  EXPECT_EQ(WelcomeForms::step(2), WelcomeStep::project);
  EXPECT_EQ(WelcomeForms::step(3), std::nullopt);
  EXPECT_EQ(WelcomeForms::step(-1), std::nullopt);
  EXPECT_EQ(WelcomeForms::stepCount(WelcomeStep::welcome), "1 of 3");
  EXPECT_EQ(WelcomeForms::stepCount(WelcomeStep::project), "3 of 3");
  EXPECT_EQ(WelcomeForms::stepCountAccessible(WelcomeStep::permissions), "Step 2 of 3");
}

// A home of its own, with no agent variable of the machine's.
class AgentDetection : public ::testing::Test {
 protected:
  test::TempFolder home;
  std::vector<std::unique_ptr<test::ScopedVariable>> variables;

  AgentDetection() {
    set("HOME", home.path());
    for (const char* name : {"CODEX_HOME", "CLAUDE_CONFIG_DIR", "OPENCODE_DB", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
      set(name, std::nullopt);
    }
  }
  void set(const char* name, std::optional<std::string> value) {
    variables.push_back(std::make_unique<test::ScopedVariable>(name, std::move(value)));
  }
  void folder(const std::string& path) { std::filesystem::create_directories(home / path); }
  std::vector<std::string> found() { return WelcomeSources::installedAgents(WelcomeSources::agentCandidates()); }
};

TEST_F(AgentDetection, NothingOnDiskFindsNoAgent) {
  folder(".codex");
  folder(".claude");
  EXPECT_EQ(found(), Vector{});
  EXPECT_EQ(WelcomeSources::agentDetail({}, ""), "Local agent history appears as you use your coding tools.");
}

TEST_F(AgentDetection, EachAgentByAnyOfItsPathsInTableOrder) {
  folder(".claude/projects");
  EXPECT_EQ(found(), Vector{"Claude Code"});
  home.write(".local/share/opencode/opencode.db", "");
  folder(".codex/archived_sessions");
  EXPECT_EQ(found(), (Vector{"Codex", "Claude Code", "OpenCode"}));
}

TEST_F(AgentDetection, CodexHomeAndOpenCodeDatabaseFromTheEnvironment) {
  folder(".codex/sessions");
  folder("elsewhere/codex");
  set("CODEX_HOME", home / "elsewhere/codex");
  EXPECT_EQ(found(), Vector{});
  folder("elsewhere/codex/sessions");
  set("OPENCODE_DB", home / "elsewhere/agents.db");
  EXPECT_EQ(found(), Vector{"Codex"});
  home.write("elsewhere/agents.db", "");
  EXPECT_EQ(found(), (Vector{"Codex", "OpenCode"}));
}

TEST(WelcomeSources, WebsitesRowFollowsTheExtensionThenTheInstallation) {
  using Setup = ChromeBridge::Setup;
  using WelcomeSources::Websites;
  struct Case {
    std::string label;
    bool answered;
    std::optional<Setup> setup;
    Websites shown;
  };
  const std::vector<Case> cases = {
      {"answered, not installed", true, std::nullopt, Websites::connected},
      {"answered, failed", true, Setup{Setup::Failed{"disk full"}}, Websites::connected},
      {"installed", false, Setup{Setup::Installed{{"Google Chrome"}}}, Websites::showExtension},
      {"no installation yet", false, std::nullopt, Websites::optional},
      {"failed", false, Setup{Setup::Failed{"disk full"}}, Websites::optional},
      {"no browser", false, Setup{Setup::NoBrowser{}}, Websites::optional},
      {"not bundled", false, Setup{Setup::NotBundled{}}, Websites::optional},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(WelcomeSources::websites(c.answered, c.setup), c.shown);
  }
}

TEST(WelcomeSources, GitHubRowDescribesTheStateOrAsksForACheck) {
  EXPECT_EQ(WelcomeSources::gitHubDetail(std::nullopt), "Check GitHub CLI to connect pull requests.");
  EXPECT_EQ(WelcomeSources::gitHubDetail(GitHubStatus::missing), "Install GitHub CLI, then run gh auth login in Terminal.");
  EXPECT_EQ(WelcomeSources::gitHubDetail(GitHubStatus::connected), "GitHub CLI is signed in.");
}

}  // namespace
}  // namespace pendrel
