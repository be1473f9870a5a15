// Client mappings of Chrome profiles and Slack workspaces.
#include "core/tracking/rules.h"
#include "core/tracking/rule_values.h"

#include <gtest/gtest.h>

#include "tests/core/engine/ledger_fixture.h"

namespace pendrel {
namespace {

using Kind = EngineError::Kind;

class MappingsTest : public test::LedgerTest {
 protected:
  void SetUp() override {
    db.script(
        "INSERT INTO clients VALUES ('Acme');"
        "INSERT INTO projects VALUES ('Website', 'Globex', 'billable');");
  }
};

TEST_F(MappingsTest, MapsChromeProfilesToClients) {
  EXPECT_EQ(test::errorMessage([&] { Focus::setChromeProfileClient(db, "chrome:Default", "Acme"); }),
            "Choose an ID from the Chrome profiles list");
  EXPECT_EQ(test::errorMessage([&] { Focus::setChromeProfileClient(db, "Default", "Initech"); }, Kind::notFound),
            "Unknown client: Initech");
  EXPECT_EQ(test::errorMessage([&] { Focus::setChromeProfileClient(db, "Default", "acme"); }, Kind::notFound),
            "Unknown client: acme");
  // Clearing a mapping that does not exist changes nothing.
  Focus::setChromeProfileClient(db, "Profile 3", std::nullopt);

  Focus::setChromeProfileClient(db, "Default", "Acme");
  // A client known only from a project gets its own row first.
  Focus::setChromeProfileClient(db, "Profile 3", "Globex");
  EXPECT_EQ(rows("SELECT * FROM chrome_profile_clients ORDER BY profile_id"),
            "[[\"Default\", \"Acme\"], [\"Profile 3\", \"Globex\"]]");
  EXPECT_EQ(rows("SELECT name FROM clients ORDER BY name"), "[[\"Acme\"], [\"Globex\"]]");

  Focus::setChromeProfileClient(db, "Default", "Globex");
  Focus::setChromeProfileClient(db, "Profile 3", std::nullopt);
  EXPECT_EQ(rows("SELECT * FROM chrome_profile_clients"), "[[\"Default\", \"Globex\"]]");
}

TEST_F(MappingsTest, RefusesUnusableSlackMappings) {
  const std::optional<std::string> none;
  struct Case {
    std::optional<std::string> id, workspace, desktopName, client;
    Kind kind;
    std::string message;
  };
  const Case cases[] = {
      {none, none, none, none, Kind::invalid, "Choose a Slack workspace mapping to clear"},
      {"not-a-uuid", none, none, none, Kind::invalid, "badly formed hexadecimal UUID string"},
      {"6F1C3D2A-0B4E-4C5D-8E9F-0A1B2C3D4E5F", none, none, none, Kind::notFound,
       "This Slack workspace mapping no longer exists"},
      {none, "not a workspace", none, "Acme", Kind::invalid, "Enter a Slack workspace ID or browser URL"},
      {none, "", none, "Acme", Kind::invalid, "Enter a Slack workspace ID or browser URL"},
      {none, none, std::string(151, 'n'), "Acme", Kind::invalid,
       "Use a Slack desktop workspace name of up to 150 characters"},
      {none, none, none, "Acme", Kind::invalid, "Enter a Slack workspace ID or desktop name"},
      {none, "T0123ABCD", none, "Initech", Kind::notFound, "Unknown client: Initech"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::errorMessage([&] { Focus::setSlackWorkspaceClient(db, c.id, c.workspace, c.desktopName, c.client); },
                                 c.kind),
              c.message);
  }
  EXPECT_EQ(rows("SELECT count(*) FROM slack_workspace_clients"), "[[0]]");
}

TEST_F(MappingsTest, MapsSlackWorkspacesOnce) {
  Focus::setSlackWorkspaceClient(db, std::nullopt, "https://app.slack.com/client/T0123ABCD/C0123", std::nullopt, "Acme");
  Focus::setSlackWorkspaceClient(db, std::nullopt, std::nullopt, "  Globex Team ", "Globex");
  const auto stored = db.query("SELECT id, workspace_id, desktop_name, client FROM slack_workspace_clients ORDER BY client");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].object().pythonText(std::nullopt),
            "{\"id\": \"" + *stored[0][0].stringValue() +
                "\", \"workspace_id\": \"T0123ABCD\", \"desktop_name\": null, \"client\": \"Acme\"}");
  EXPECT_EQ(stored[1][2].stringValue(), "Globex Team");
  const std::string acmeID = *stored[0][0].stringValue();
  const std::string globexID = *stored[1][0].stringValue();
  EXPECT_EQ(acmeID, Focus::canonicalUUID(acmeID));

  const std::string conflict = "This Slack workspace is already mapped. Edit its existing mapping.";
  EXPECT_EQ(test::errorMessage([&] { Focus::setSlackWorkspaceClient(db, std::nullopt, "T0123ABCD", std::nullopt, "Globex"); },
                               Kind::conflict),
            conflict);
  EXPECT_EQ(test::errorMessage([&] { Focus::setSlackWorkspaceClient(db, std::nullopt, std::nullopt, "GLOBEX team", "Acme"); },
                               Kind::conflict),
            conflict);
  EXPECT_EQ(test::errorMessage([&] { Focus::setSlackWorkspaceClient(db, acmeID, std::nullopt, "Globex Team", "Acme"); },
                               Kind::conflict),
            conflict);

  // Editing a mapping by its id in any spelling keeps its own values free to reuse.
  std::string braced = "{" + acmeID + "}";
  for (auto& c : braced) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Focus::setSlackWorkspaceClient(db, braced, "T0123ABCD", "Acme HQ", "Globex");
  EXPECT_EQ(rows("SELECT workspace_id, desktop_name, client FROM slack_workspace_clients WHERE id = '" + acmeID + "'"),
            "[[\"T0123ABCD\", \"Acme HQ\", \"Globex\"]]");

  Focus::setSlackWorkspaceClient(db, globexID, std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(rows("SELECT count(*) FROM slack_workspace_clients"), "[[1]]");
}

}  // namespace
}  // namespace pendrel
