// The setting commands word for word, and what the core's command line makes of them on a real ledger.
#include "app/recorder/core/settings_commands.h"

#include <gtest/gtest.h>

#include "app/recorder/core/configuration_apply.h"
#include "core/all/core.h"
#include "core/cli/runner.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using Words = std::vector<std::string>;

TEST(SettingsCommands, AreBuiltWordForWord) {
  const struct {
    const char* what;
    Words built;
    Words expected;
  } cases[] = {
      {"details on", SettingsCommands::keepDetails(true), {"details", "--state", "on"}},
      {"details off", SettingsCommands::keepDetails(false), {"details", "--state", "off"}},
      {"delete details", SettingsCommands::deleteDetails(), {"focus", "delete-details", "--all"}},
      {"profile client", SettingsCommands::chromeClient("Profile 1", "Acme Corp"),
       {"chrome-client", "--client=Acme Corp", "--", "Profile 1"}},
      {"clear profile client", SettingsCommands::chromeClient("Default", std::nullopt),
       {"chrome-client", "--clear", "--", "Default"}},
      {"profile id like an option", SettingsCommands::chromeClient("--clear", "Acme"),
       {"chrome-client", "--client=Acme", "--", "--clear"}},
      {"new Slack mapping", SettingsCommands::slackClient(std::nullopt, "T0123", "Acme HQ", "Acme Corp"),
       {"slack-client", "--client=Acme Corp", "--workspace=T0123", "--desktop-name=Acme HQ"}},
      {"edited Slack mapping", SettingsCommands::slackClient("m1", std::nullopt, "Acme HQ", "Globex"),
       {"slack-client", "--client=Globex", "--id=m1", "--desktop-name=Acme HQ"}},
      {"removed Slack mapping", SettingsCommands::slackClient("m1", "T0123", std::nullopt, std::nullopt),
       {"slack-client", "--clear", "--id=m1", "--workspace=T0123"}},
      {"empty values are sent", SettingsCommands::slackClient("", "", "", ""),
       {"slack-client", "--client=", "--id=", "--workspace=", "--desktop-name="}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.built, c.expected) << c.what;
}

// The same commands through the core's command line on a fresh ledger.
class SettingsCommandsLedger : public ::testing::Test {
 protected:
  void SetUp() override {
    run({"init", "--timezone", "UTC"});
    run({"client", "save", "Acme Corp"});
    run({"client", "save", "Globex"});
  }
  std::string run(const Words& arguments) {
    return CLI::run(arguments, std::nullopt, {{"PENDREL_DB", path}, {"HOME", folder.path()}}, Core::operations())
        .value_or("");
  }
  // A rule change as the recorder sends it, and the configuration it answers with.
  ConfigurationApply::Applied change(const Words& words) {
    Words command{"focus"};
    command.insert(command.end(), words.begin(), words.end());
    return ConfigurationApply::applied(FocusConfig::decode(run(command)));
  }

  test::TempFolder folder;
  std::string path = folder / "ledger.db";
};

TEST_F(SettingsCommandsLedger, ProfileClientsAreSetAndCleared) {
  EXPECT_EQ(change(SettingsCommands::chromeClient("Profile 1", "Acme Corp")).chromeProfileClients,
            (std::map<std::string, std::string>{{"Profile 1", "Acme Corp"}}));
  EXPECT_EQ(change(SettingsCommands::chromeClient("Default", "Globex")).chromeProfileClients.size(), 2u);
  EXPECT_EQ(change(SettingsCommands::chromeClient("Profile 1", std::nullopt)).chromeProfileClients,
            (std::map<std::string, std::string>{{"Default", "Globex"}}));
  // Behind "--" an id that looks like an option is a (refused) profile id, not the clear flag.
  EXPECT_ANY_THROW(change(SettingsCommands::chromeClient("--clear", "Acme Corp")));
  EXPECT_EQ(change({"config"}).chromeProfileClients.size(), 1u);
}

TEST_F(SettingsCommandsLedger, SlackMappingsAreSavedEditedAndRemoved) {
  const auto added = change(SettingsCommands::slackClient(std::nullopt, "T0123", "Acme HQ", "Acme Corp"));
  ASSERT_EQ(added.slackWorkspaceClients.size(), 1u);
  const SlackWorkspaceClient& mapping = added.slackWorkspaceClients.front();
  EXPECT_EQ(mapping.workspaceID, "T0123");
  EXPECT_EQ(mapping.desktopName, "Acme HQ");
  EXPECT_EQ(mapping.client, "Acme Corp");

  const auto edited =
      change(SettingsCommands::slackClient(mapping.id, mapping.workspaceID, mapping.desktopName, "Globex"));
  ASSERT_EQ(edited.slackWorkspaceClients.size(), 1u);
  EXPECT_EQ(edited.slackWorkspaceClients.front().client, "Globex");

  const auto removed =
      change(SettingsCommands::slackClient(mapping.id, mapping.workspaceID, mapping.desktopName, std::nullopt));
  EXPECT_TRUE(removed.slackWorkspaceClients.empty());
}

TEST_F(SettingsCommandsLedger, DetailsAreSwitchedAndDeleted) {
  EXPECT_TRUE(change(SettingsCommands::keepDetails(true)).keepDetails);
  EXPECT_FALSE(change(SettingsCommands::keepDetails(false)).keepDetails);
  EXPECT_EQ(JSON::parse(run(SettingsCommands::deleteDetails()))["deleted"].intValue(), 0);
}

}  // namespace
}  // namespace pendrel
