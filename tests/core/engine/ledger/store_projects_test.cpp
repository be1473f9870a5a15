// Store: projects and their clients, folder mappings, the client list and the client rename through every table.
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/engine/ledger/store.h"
#include "core/engine/base/text.h"
#include "tests/core/engine/ledger_fixture.h"

namespace pendrel {
namespace {

using test::errorMessage;

class StoreProjectsTest : public test::LedgerTest {
 protected:
  void project(const std::string& name, const std::string& client, const std::string& kind = "billable") {
    Store::createProject(db, name, client, kind, std::nullopt);
  }
};

TEST_F(StoreProjectsTest, CreateProjectChoosesAndChecksTheClient) {
  struct Case {
    std::string name;
    std::optional<std::string> client;
    std::string kind;
    std::optional<std::string> selfClient;
    std::string expected;  // the stored client, or the refusal
  };
  const Case cases[] = {
      {"Garden", std::nullopt, "personal", std::nullopt, "Me"},
      {"Garden", "  ", "internal", std::nullopt, "Me"},
      {"Garden", std::nullopt, "personal", "Solo", "Solo"},
      {"  Site  ", " Acme\t", "billable", std::nullopt, "Acme"},
      {"Site", std::nullopt, "billable", std::nullopt, "Billable projects need a client"},
      {"Site", " \u00a0", "billable", std::nullopt, "Billable projects need a client"},
      {"Site", std::nullopt, "Billable", std::nullopt, "Kind must be billable, internal or personal"},
      {"Site", "Acme", "", std::nullopt, "Kind must be billable, internal or personal"},
      {" \n", "Acme", "billable", std::nullopt, "Project must be a nonempty string"},
      {"Site", std::nullopt, "internal", "  ", "Client must be a nonempty string"},
  };
  for (const auto& c : cases) {
    test::TempFolder other;
    Database ledger = Schema::open(other / "ledger.sqlite3");
    if (c.selfClient) Store::setSetting(ledger, "self_client", *c.selfClient);
    const std::string refusal =
        errorMessage([&] { Store::createProject(ledger, c.name, c.client, c.kind, std::nullopt); });
    if (!refusal.empty()) {
      EXPECT_EQ(refusal, c.expected) << c.name << "/" << c.kind;
      EXPECT_EQ(testing::rows(ledger, "SELECT * FROM projects UNION ALL SELECT name, 0, 0 FROM clients"), "[]");
      continue;
    }
    EXPECT_EQ(Store::project(ledger, pythonStripped(c.name))["client"].stringValue(), c.expected) << c.name;
    EXPECT_EQ(Store::clientList(ledger), std::vector<std::string>{c.expected}) << c.name;
  }
}

TEST_F(StoreProjectsTest, SavingAgainUpdatesTheProjectAndKeepsTheClientItLeft) {
  project("Site", "Acme");
  project("Site", "Globex", "internal");
  EXPECT_EQ(rows("SELECT * FROM projects"), R"([["Site", "Globex", "internal"]])");
  EXPECT_EQ(Store::clientList(db), (std::vector<std::string>{"Acme", "Globex"}));
}

TEST_F(StoreProjectsTest, ProjectLookupIsExact) {
  project("Site", "Acme");
  EXPECT_EQ(Store::project(db, "Site")["kind"].stringValue(), "billable");
  for (const std::string name : {"site", "Site ", ""}) {
    EXPECT_EQ(errorMessage([&] { Store::project(db, name); }, EngineError::Kind::notFound),
              "Unknown project: " + name);
  }
}

TEST_F(StoreProjectsTest, FoldersAreResolvedMovedAndUnmapped) {
  project("Site", "Acme");
  project("Shop", "Acme");
  Store::createProject(db, "Blog", "Acme", "billable", folder / "work/./blog/");
  Store::mapFolder(db, "Site", folder / "work/site");
  Store::mapFolder(db, "Shop", folder / "work/site/../site");
  EXPECT_EQ(rows("SELECT project, substr(path, length('" + folder.path() + "') + 1) FROM folders ORDER BY path"),
            R"([["Blog", "/work/blog"], ["Shop", "/work/site"]])");

  EXPECT_EQ(errorMessage([&] { Store::mapFolder(db, "Nope", folder / "x"); }, EngineError::Kind::notFound),
            "Unknown project: Nope");
  EXPECT_EQ(errorMessage([&] { Store::mapFolder(db, "Site", " "); }), "Folder must be a nonempty string");
  EXPECT_EQ(errorMessage([&] { Store::unmapFolder(db, "Site", folder / "work/site"); }, EngineError::Kind::notFound),
            "This folder is not mapped to the project");
  Store::unmapFolder(db, "Shop", folder / "work/site/");
  EXPECT_EQ(rows("SELECT project FROM folders"), R"([["Blog"]])");
}

TEST_F(StoreProjectsTest, ClientListJoinsClientsAndProjectClientsWithoutCase) {
  db.execute("INSERT INTO clients VALUES ('gamma'), ('Beta'), ('beta')");
  db.execute("INSERT INTO projects VALUES ('P', 'alpha', 'billable'), ('Q', 'gamma', 'billable'), ('R', NULL, "
             "'personal')");
  EXPECT_EQ(Store::clientList(db), (std::vector<std::string>{"alpha", "Beta", "beta", "gamma"}));
}

TEST_F(StoreProjectsTest, SaveClientRefusesClashes) {
  Store::saveClient(db, "Acme", std::nullopt);
  Store::saveClient(db, "Globex", std::nullopt);
  struct Case {
    std::string name;
    std::optional<std::string> previous;
    std::string message;
  };
  const Case cases[] = {
      {" Acme ", std::nullopt, "A client with this name already exists"},
      {"Globex", "Acme", "A client with this name already exists"},
      {"Initech", "Gone", "This client changed since it was loaded. Reload and try again."},
      {"Initech", "acme", "This client changed since it was loaded. Reload and try again."},
      {"", "Acme", "Client name must be a nonempty string"},
  };
  for (const auto& c : cases) {
    const auto kind = c.message.starts_with("Client name") ? EngineError::Kind::invalid : EngineError::Kind::conflict;
    EXPECT_EQ(errorMessage([&] { Store::saveClient(db, c.name, c.previous); }, kind), c.message) << c.name;
  }
  db.script("COMMIT");
  EXPECT_EQ(Store::clientList(db), (std::vector<std::string>{"Acme", "Globex"}));
}

TEST_F(StoreProjectsTest, SaveClientUnderItsOwnNameOnlyEnsuresTheRow) {
  db.execute("INSERT INTO projects VALUES ('P', 'Acme', 'billable')");
  Store::saveClient(db, "Acme", "Acme");
  db.script("COMMIT");
  EXPECT_EQ(rows("SELECT * FROM clients"), R"([["Acme"]])");
  EXPECT_EQ(rows("SELECT client FROM projects"), R"([["Acme"]])");
}

// Every table that names a client, filled for client A (and one row for another client).
void fillClientTables(Database& db) {
  db.script(R"(
    INSERT INTO clients VALUES ('A'), ('Other');
    INSERT INTO projects VALUES ('P', 'A', 'billable'), ('Q', 'Other', 'billable');
    INSERT INTO chrome_profile_clients VALUES ('Profile 1', 'A'), ('Profile 2', 'Other');
    INSERT INTO slack_workspace_clients VALUES ('s1', 'T123', NULL, 'A');
    INSERT INTO focus_blocks VALUES ('b1', 'app', 'App', 1, 2, 1, NULL, 0);
    INSERT INTO focus_clients VALUES ('b1', 'A');
    INSERT INTO billing_terms VALUES ('client', 'A', 9000, NULL, NULL, NULL, NULL),
                                     ('project', 'A', 100, NULL, NULL, NULL, NULL);
    INSERT INTO appearance VALUES ('client', 'A', '#3478F6', NULL), ('project', 'A', '#000000', NULL);
  )");
}

std::string clientTables(Database& db) {
  return testing::rows(db,
                       "SELECT 'clients', name FROM (SELECT name FROM clients ORDER BY name) UNION ALL SELECT name, client FROM projects UNION ALL "
                       "SELECT profile_id, client FROM chrome_profile_clients UNION ALL SELECT id, client FROM "
                       "slack_workspace_clients UNION ALL SELECT block_id, client FROM focus_clients UNION ALL "
                       "SELECT scope, name FROM billing_terms UNION ALL SELECT scope || ' look', name FROM appearance");
}

TEST_F(StoreProjectsTest, RenameCarriesThroughEveryTableAndLosesNoLink) {
  fillClientTables(db);
  call("save_client", JSON::object({{"name", "B"}, {"previous", "A"}}));
  EXPECT_EQ(clientTables(db),
            R"([["clients", "B"], ["clients", "Other"], ["P", "B"], ["Q", "Other"], ["Profile 1", "B"], )"
            R"(["Profile 2", "Other"], ["s1", "B"], ["b1", "B"], ["client", "B"], ["project", "A"], )"
            R"(["client look", "B"], ["project look", "A"]])");
  EXPECT_EQ(Store::setting(db, "self_client"), std::nullopt);
}

TEST_F(StoreProjectsTest, RenameIsOneTransaction) {
  fillClientTables(db);
  const std::string before = clientTables(db);
  // The last table of the rename refuses the change: nothing before it may stay.
  db.script("CREATE TRIGGER refuse BEFORE UPDATE ON appearance BEGIN SELECT RAISE(ABORT, 'refused'); END");
  try {
    call("save_client", JSON::object({{"name", "B"}, {"previous", "A"}}));
    ADD_FAILURE() << "the rename went through";
  } catch (const SQLiteError& error) {
    EXPECT_EQ(error.message(), "refused");
  }
  EXPECT_EQ(clientTables(db), before);
}

TEST_F(StoreProjectsTest, RenamingTheSelfClientMovesTheSetting) {
  struct Case {
    std::optional<std::string> setting;
    std::string previous;
    std::optional<std::string> expected;
  };
  const Case cases[] = {{std::nullopt, "Me", "Mine"}, {"Solo", "Solo", "Mine"}, {"Solo", "Me", "Solo"}};
  for (const auto& c : cases) {
    test::TempFolder other;
    Database ledger = Schema::open(other / "ledger.sqlite3");
    if (c.setting) Store::setSetting(ledger, "self_client", *c.setting);
    Store::saveClient(ledger, c.previous, std::nullopt);
    Store::saveClient(ledger, "Mine", c.previous);
    EXPECT_EQ(Store::setting(ledger, "self_client"), c.expected) << c.previous;
  }
}

TEST_F(StoreProjectsTest, ProjectListShowsFoldersAndLinks) {
  db.script(R"(
    INSERT INTO projects VALUES ('b', 'Acme', 'billable'), ('a', NULL, 'personal'), ('c', 'Me', 'internal');
    INSERT INTO folders VALUES ('/w/z', 'b'), ('/w/a', 'b');
    INSERT INTO github_projects VALUES ('b', 'o/r', 1700), ('c', 'o/s', NULL);
    INSERT INTO github_pr_routes VALUES ('o/r', 9, 'b'), ('O/R', 4, 'b'), ('o/r', 2, 'b');
  )");
  EXPECT_EQ(Store::projectList(db).pythonText(std::nullopt),
            R"([{"name": "a", "client": null, "kind": "personal", "folders": []}, )"
            R"({"name": "b", "client": "Acme", "kind": "billable", "folders": ["/w/a", "/w/z"], )"
            R"("github_repo": "o/r", "github_refreshed_at": 1700, "github_routed_prs": [2, 4, 9]}, )"
            R"({"name": "c", "client": "Me", "kind": "internal", "folders": [], )"
            R"("github_repo": "o/s", "github_refreshed_at": null, "github_routed_prs": []}])");
}

}  // namespace
}  // namespace pendrel
