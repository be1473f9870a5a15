// The agents' set-up writes through the engine: names matched without regard to case, refusals that leave the ledger as it was.
#include <gtest/gtest.h>

#include <vector>

#include "core/agent_operations/agent_operations.h"
#include "core/engine/ledger/settings.h"
#include "tests/core/engine/ledger_fixture.h"

namespace pendrel {
namespace {

using Kind = EngineError::Kind;

class AgentSetupTest : public test::LedgerTest {
 protected:
  void SetUp() override {
    db.script(R"(INSERT INTO clients VALUES ('Acme'), ('Globex');
                 INSERT INTO projects VALUES ('Website', 'Acme', 'billable'), ('Docs', 'Me', 'internal');)");
  }
  // Every row the set-up writes could touch.
  std::string ledger() {
    return rows("SELECT 'client', name, NULL FROM clients UNION ALL SELECT 'project', name, client || ' ' || kind "
                "FROM projects UNION ALL SELECT 'folder', path, project FROM folders");
  }
  std::string text(std::string_view name, const JSON& params) { return call(name, params).pythonText(std::nullopt); }

  struct Refusal {
    JSON params;
    Kind kind;
    std::string message;
  };
  // Each call is refused with its message and leaves the ledger as it was.
  void expectRefusals(std::string_view operation, const std::vector<Refusal>& cases) {
    const std::string before = ledger();
    for (const auto& c : cases) {
      EXPECT_EQ(refusal(operation, c.params, c.kind), c.message) << c.params.pythonText(std::nullopt);
      EXPECT_EQ(ledger(), before) << c.params.pythonText(std::nullopt);
    }
  }
  // A folder that the project Docs holds.
  std::string docsFolder() {
    const std::string site = folder / "site";
    db.execute("INSERT INTO folders VALUES (?, 'Docs')", {site});
    return site;
  }
};

TEST_F(AgentSetupTest, EnsureClientCreatesOnlyWhatIsMissing) {
  struct Case {
    std::string name;
    std::string result;
  };
  const Case cases[] = {
      {"acme", R"({"client": "Acme", "created": false, "is_self": false})"},
      {"GLOBEX", R"({"client": "Globex", "created": false, "is_self": false})"},
      // The self client is listed through its project.
      {"me", R"({"client": "Me", "created": false, "is_self": true})"},
      {"  Initech \t", R"({"client": "Initech", "created": true, "is_self": false})"},
      {"initech", R"({"client": "Initech", "created": false, "is_self": false})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text("ensure_client", JSON::object({{"name", c.name}})), c.result) << c.name;
  }
  EXPECT_EQ(rows("SELECT name FROM clients ORDER BY name"), R"([["Acme"], ["Globex"], ["Initech"]])");

  Store::setSetting(db, "self_client", "Solo");
  EXPECT_EQ(text("ensure_client", JSON::object({{"name", "Solo"}})),
            R"({"client": "Solo", "created": true, "is_self": true})");
}

TEST_F(AgentSetupTest, EnsureClientRefusals) {
  expectRefusals("ensure_client", {
      {JSON::object(), Kind::invalid, "name is required"},
      {JSON::object({{"name", nullptr}}), Kind::invalid, "name is required"},
      {JSON::object({{"name", JSON::array()}}), Kind::invalid, "name must be a string"},
      {JSON::object({{"name", " \n"}}), Kind::invalid, "Client name must be a nonempty string"},
  });
}

TEST_F(AgentSetupTest, SetUpProjectCreatesAndUpdatesWithoutRegardToCase) {
  // A new internal project without a client goes to the self client.
  EXPECT_EQ(text("set_up_project", JSON::object({{"name", " Notes "}, {"kind", "internal"}})),
            R"({"created": true, "project": {"name": "Notes", "client": "Me", "kind": "internal", "folders": []}})");
  // A client named in another case is the stored one.
  EXPECT_EQ(text("set_up_project", JSON::object({{"name", "Shop"}, {"kind", "billable"}, {"client", "acme"}})),
            R"({"created": true, "project": {"name": "Shop", "client": "Acme", "kind": "billable", "folders": []}})");
  // A new client is created as needed.
  EXPECT_EQ(text("set_up_project", JSON::object({{"name", "Atlas"}, {"kind", "billable"}, {"client", "Initech"}})),
            R"({"created": true, "project": {"name": "Atlas", "client": "Initech", "kind": "billable", "folders": []}})");

  // Another letter case updates the stored project and keeps what is not passed.
  const std::string site = folder / "site";
  EXPECT_EQ(text("set_up_project", JSON::object({{"name", "WEBSITE"}, {"folder", site}})),
            R"({"created": false, "project": {"name": "Website", "client": "Acme", "kind": "billable", "folders": [")" +
                site + R"("]}})");
  EXPECT_EQ(text("set_up_project", JSON::object({{"name", "website"}, {"client", "GLOBEX"}})),
            R"({"created": false, "project": {"name": "Website", "client": "Globex", "kind": "billable", "folders": [")" +
                site + R"("]}})");
  EXPECT_EQ(text("set_up_project", JSON::object({{"name", "website"}, {"kind", "internal"}})),
            R"({"created": false, "project": {"name": "Website", "client": "Globex", "kind": "internal", "folders": [")" +
                site + R"("]}})");
  EXPECT_EQ(rows("SELECT name FROM projects ORDER BY name"),
            R"([["Atlas"], ["Docs"], ["Notes"], ["Shop"], ["Website"]])");
  // The client the project left stays a client.
  EXPECT_EQ(rows("SELECT name FROM clients ORDER BY name"), R"([["Acme"], ["Globex"], ["Initech"], ["Me"]])");
  // Mapping the folder it already has again is no conflict.
  EXPECT_EQ(call("set_up_project", JSON::object({{"name", "Website"}, {"folder", site}}))["created"], JSON(false));
}

TEST_F(AgentSetupTest, SetUpProjectRefusalsLeaveTheLedgerAsItWas) {
  const std::string site = docsFolder();
  expectRefusals("set_up_project", {
      {JSON::object(), Kind::invalid, "name is required"},
      {JSON::object({{"name", "\t"}}), Kind::invalid, "Project must be a nonempty string"},
      {JSON::object({{"name", "New"}}), Kind::invalid, "A new project needs a kind: billable, internal or personal"},
      {JSON::object({{"name", "New"}, {"kind", "hobby"}}), Kind::invalid, "Kind must be billable, internal or personal"},
      {JSON::object({{"name", "New"}, {"kind", "billable"}}), Kind::invalid, "Billable projects need a client"},
      {JSON::object({{"name", "New"}, {"kind", "billable"}, {"client", " "}}), Kind::invalid,
       "Billable projects need a client"},
      {JSON::object({{"name", "New"}, {"kind", true}}), Kind::invalid, "kind must be a string"},
      {JSON::object({{"name", "New"}, {"kind", "internal"}, {"client", JSON::array()}}), Kind::invalid,
       "client must be a string"},
      // The project is written before the folder is checked; the refusal takes it back.
      {JSON::object({{"name", "New"}, {"kind", "internal"}, {"folder", " "}}), Kind::invalid,
       "Folder must be a nonempty string"},
      {JSON::object({{"name", "New"}, {"kind", "internal"}, {"folder", JSON::array()}}), Kind::invalid,
       "folder must be a string"},
      {JSON::object({{"name", "New"}, {"kind", "internal"}, {"client", "Fresh"}, {"folder", site}}), Kind::conflict,
       "This folder already belongs to Docs. Pass replace to move it."},
      {JSON::object({{"name", "website"}, {"kind", "personal"}, {"client", "Globex"}, {"folder", site + "/"}}),
       Kind::conflict, "This folder already belongs to Docs. Pass replace to move it."},
  });
}

TEST_F(AgentSetupTest, SetUpProjectDoesNotTakeADatabaseErrorForAMissingProject) {
  // The project look-up fails on this connection; a new project would need a kind,
  // so only a look-up error taken for "no project" ends in the kind refusal.
  db.script("CREATE TEMP VIEW projects AS SELECT abs(-9223372036854775807 - 1) AS name, NULL AS client, "
            "'internal' AS kind");
  EXPECT_THROW(AgentOperations::setUpProject(Params{JSON::object({{"name", "website"}})}, db), SQLiteError);
}

TEST_F(AgentSetupTest, MoveProject) {
  EXPECT_EQ(text("move_project", JSON::object({{"project", "website"}, {"client", "acme"}})),
            R"({"project": "Website", "from_client": "Acme", "client": "Acme", "kind": "billable", "moved": false})");
  EXPECT_EQ(text("move_project", JSON::object({{"project", "WEBSITE"}, {"client", " globex "}, {"kind", "internal"}})),
            R"({"project": "Website", "from_client": "Acme", "client": "Globex", "kind": "internal", "moved": true})");
  EXPECT_EQ(text("move_project", JSON::object({{"project", "Docs"}, {"client", "Initech"}})),
            R"({"project": "Docs", "from_client": "Me", "client": "Initech", "kind": "internal", "moved": true})");
  // Clients left behind stay listed.
  EXPECT_EQ(rows("SELECT name FROM clients ORDER BY name"), R"([["Acme"], ["Globex"], ["Initech"], ["Me"]])");
  EXPECT_EQ(rows("SELECT name, client, kind FROM projects ORDER BY name"),
            R"([["Docs", "Initech", "internal"], ["Website", "Globex", "internal"]])");
}

TEST_F(AgentSetupTest, MoveProjectRefusals) {
  expectRefusals("move_project", {
      {JSON::object({{"client", "Acme"}}), Kind::invalid, "project is required"},
      {JSON::object({{"project", " "}, {"client", "Acme"}}), Kind::invalid, "Project must be a nonempty string"},
      {JSON::object({{"project", " nope "}, {"client", "Acme"}}), Kind::notFound, "Unknown project:  nope "},
      {JSON::object({{"project", "Website"}}), Kind::invalid, "client is required"},
      {JSON::object({{"project", "Website"}, {"client", ""}}), Kind::invalid, "Client must be a nonempty string"},
      {JSON::object({{"project", "Website"}, {"client", "Acme"}, {"kind", "x"}}), Kind::invalid,
       "Kind must be billable, internal or personal"},
      {JSON::object({{"project", "Website"}, {"client", "Acme"}, {"kind", JSON::object()}}), Kind::invalid,
       "kind must be a string"},
  });
}

TEST_F(AgentSetupTest, MapProjectFolder) {
  const std::string site = folder / "site";
  const auto map = [&](const std::string& project, const std::string& path, std::optional<bool> replace = {}) {
    JSON params = JSON::object({{"project", project}, {"folder", path}});
    if (replace) params.set("replace", *replace);
    return text("map_project_folder", params);
  };
  const std::string websiteFolders = R"({"name": "Website", "client": "Acme", "kind": "billable", "folders": [")";
  EXPECT_EQ(map("website", site + "/./"),
            R"({"folder": ")" + site + R"(", "previous_project": null, "project": )" + websiteFolders + site + R"("]}})");
  // Again to the same project: no previous project.
  EXPECT_EQ(map("Website", site, false),
            R"({"folder": ")" + site + R"(", "previous_project": null, "project": )" + websiteFolders + site + R"("]}})");
  // A parent or child folder of another project's folder is no conflict.
  EXPECT_EQ(call("map_project_folder", JSON::object({{"project", "Docs"}, {"folder", site + "/docs"}}))["folder"],
            JSON(site + "/docs"));
  EXPECT_EQ(refusal("map_project_folder", JSON::object({{"project", "docs"}, {"folder", site}}), Kind::conflict),
            "This folder already belongs to Website. Pass replace to move it.");
  EXPECT_EQ(map("DOCS", site, true),
            R"({"folder": ")" + site + R"(", "previous_project": "Website", "project": {"name": "Docs", "client": "Me", )"
            R"("kind": "internal", "folders": [")" + site + R"(", ")" + site + R"(/docs"]}})");
  EXPECT_EQ(rows("SELECT path, project FROM folders ORDER BY path"),
            R"([[")" + site + R"(", "Docs"], [")" + site + R"(/docs", "Docs"]])");
}

TEST_F(AgentSetupTest, MapProjectFolderRefusals) {
  const std::string site = docsFolder();
  expectRefusals("map_project_folder", {
      {JSON::object({{"folder", site}}), Kind::invalid, "project is required"},
      {JSON::object({{"project", ""}, {"folder", site}}), Kind::invalid, "Project must be a nonempty string"},
      {JSON::object({{"project", "Nope"}, {"folder", site}}), Kind::notFound, "Unknown project: Nope"},
      {JSON::object({{"project", "Website"}}), Kind::invalid, "folder is required"},
      {JSON::object({{"project", "Website"}, {"folder", "  "}}), Kind::invalid, "Folder must be a nonempty string"},
      {JSON::object({{"project", "Website"}, {"folder", site}, {"replace", "yes"}}), Kind::invalid,
       "replace must be true or false"},
      {JSON::object({{"project", "Website"}, {"folder", site}}), Kind::conflict,
       "This folder already belongs to Docs. Pass replace to move it."},
  });
}

}  // namespace
}  // namespace pendrel
