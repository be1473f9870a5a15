// The tracking configuration document: its members, their order and the switches.
#include "core/tracking/config.h"

#include <gtest/gtest.h>

#include "core/engine/ledger/settings.h"
#include "tests/core/engine/ledger_fixture.h"

namespace pendrel {
namespace {

class ConfigTest : public test::LedgerTest {};

TEST_F(ConfigTest, AnEmptyLedgerHasNothingSwitchedOn) {
  EXPECT_EQ(Focus::config(db).pythonText(std::nullopt),
            "{\"enabled\": false, \"rules\": [], \"auto_rules\": [], \"auto_rules_off\": [], \"github_routes\": {}, "
            "\"chrome_profile_clients\": {}, \"slack_workspace_clients\": [], \"keep_details\": false}");
}

TEST_F(ConfigTest, SwitchesAreOnOnlyForTheTextOne) {
  const std::pair<const char*, bool> cases[] = {{"1", true}, {"true", false}, {"01", false}, {" 1", false}, {"", false}};
  for (const auto& [stored, on] : cases) {
    Store::setSetting(db, "focus_enabled", stored);
    Store::setSetting(db, "keep_activity_details", stored);
    const JSON config = Focus::config(db);
    EXPECT_EQ(config["enabled"], JSON(on)) << stored;
    EXPECT_EQ(config["keep_details"], JSON(on)) << stored;
  }
}

TEST_F(ConfigTest, ListsRulesMappingsAndAutomaticRulesInOrder) {
  db.script(
      "INSERT INTO clients VALUES ('Acme');"
      "INSERT INTO clients VALUES ('Me');"
      "INSERT INTO projects VALUES ('Website', 'Acme', 'billable');"
      "INSERT INTO projects VALUES ('alpha', 'Me', 'internal');"
      "INSERT INTO projects VALUES ('Zeta', 'Me', 'internal');"
      "INSERT INTO focus_rules VALUES ('r1', 'window', 'beta', NULL, NULL, 'Website', NULL, NULL);"
      "INSERT INTO focus_rules VALUES ('r2', 'app', 'Zed', NULL, NULL, NULL, NULL, 'dev.zed.Zed');"
      "INSERT INTO focus_rules VALUES ('r3', 'window', 'Alpha', 'Mail', 'x', 'Website', NULL, NULL);"
      "INSERT INTO focus_rules VALUES ('r0', 'window', 'ALPHA', NULL, NULL, 'Website', NULL, NULL);"
      "INSERT INTO focus_rules VALUES ('r4', 'domain', 'a.test', NULL, NULL, 'Website', 'chrome:Profile 1', NULL);"
      "INSERT INTO chrome_profile_clients VALUES ('Profile 1', 'Acme');"
      "INSERT INTO chrome_profile_clients VALUES ('Default', 'Me');"
      "INSERT INTO slack_workspace_clients VALUES ('s2', 'TZZZ', 'alpha team', 'Acme');"
      "INSERT INTO slack_workspace_clients VALUES ('s1', 'TBETA', NULL, 'Me');"
      "INSERT INTO settings VALUES ('auto_rules_off', '[\"alpha\", \"Zeta\"]');");
  const JSON config = Focus::config(db);
  std::vector<std::string> ids;
  for (const JSON& rule : *config["rules"].arrayValue()) ids.push_back(*rule["id"].stringValue());
  EXPECT_EQ(ids, (std::vector<std::string>{"r2", "r4", "r0", "r3", "r1"}));
  EXPECT_EQ(config["rules"].arrayValue()->at(0)["ignore"], JSON(true));
  EXPECT_EQ(config["rules"].arrayValue()->at(1)["chrome_profile_id"], JSON("Profile 1"));
  EXPECT_EQ(config["auto_rules"].pythonText(std::nullopt),
            "[{\"id\": \"auto:client:Acme\", \"field\": \"window\", \"keyword\": \"Acme\", \"app_scope\": null, "
            "\"tag\": null, \"project\": \"Website\", \"chrome_profile\": null, \"automatic\": \"client\"}, "
            "{\"id\": \"auto:project:Website\", \"field\": \"window\", \"keyword\": \"Website\", \"app_scope\": null, "
            "\"tag\": null, \"project\": \"Website\", \"chrome_profile\": null, \"automatic\": \"project\"}]");
  EXPECT_EQ(config["auto_rules_off"].pythonText(std::nullopt), "[\"Zeta\", \"alpha\"]");
  EXPECT_EQ(config["chrome_profile_clients"].pythonText(std::nullopt), "{\"Default\": \"Me\", \"Profile 1\": \"Acme\"}");
  EXPECT_EQ(config["slack_workspace_clients"].pythonText(std::nullopt),
            "[{\"id\": \"s2\", \"workspace_id\": \"TZZZ\", \"desktop_name\": \"alpha team\", \"client\": \"Acme\"}, "
            "{\"id\": \"s1\", \"workspace_id\": \"TBETA\", \"desktop_name\": null, \"client\": \"Me\"}]");
}

}  // namespace
}  // namespace pendrel
