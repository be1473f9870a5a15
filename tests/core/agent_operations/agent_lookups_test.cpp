// Clients found by name without regard to case, and a project's listing object.
#include <gtest/gtest.h>

#include "core/agent_operations/agent_operations.h"
#include "tests/core/engine/ledger_fixture.h"

namespace pendrel::AgentOperations {
namespace {

class AgentLookupsTest : public test::LedgerTest {
 protected:
  void SetUp() override {
    db.script(R"(INSERT INTO clients VALUES ('Acme GmbH'), ('École Lumière');
                 INSERT INTO projects VALUES ('Website', 'Acme GmbH', 'billable'), ('Atlas', 'Globex', 'billable'),
                                             ('Notes', 'Me', 'personal');
                 INSERT INTO folders VALUES ('/w/site', 'Website'), ('/w/site-docs', 'Website');
                 INSERT INTO github_projects VALUES ('Website', 'acme/site', 1700000000000);
                 INSERT INTO github_pr_routes VALUES ('acme/site', 12, 'Website');)");
  }
};

TEST_F(AgentLookupsTest, StoredClientMatchesLowerCaseFormsAndAnswersAsStored) {
  struct Case {
    std::string name;
    std::optional<std::string> stored;
  };
  const Case cases[] = {
      {"Acme GmbH", "Acme GmbH"},
      {"acme gmbh", "Acme GmbH"},
      {"ACME GMBH", "Acme GmbH"},
      // Full Unicode lower-casing, not an ASCII-only comparison.
      {"ÉCOLE LUMIÈRE", "École Lumière"},
      // Named only by a project.
      {"globex", "Globex"},
      {"me", "Me"},
      // The name is compared as passed.
      {" acme gmbh", std::nullopt},
      {"acme  gmbh", std::nullopt},
      {"acme", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(storedClient(db, c.name), c.stored) << c.name;
}

TEST_F(AgentLookupsTest, ProjectRecordIsTheListingObjectOfTheExactName) {
  EXPECT_EQ(projectRecord(db, "Website").pythonText(std::nullopt),
            R"({"name": "Website", "client": "Acme GmbH", "kind": "billable", "folders": ["/w/site", "/w/site-docs"], )"
            R"("github_repo": "acme/site", "github_refreshed_at": 1700000000000, "github_routed_prs": [12]})");
  EXPECT_EQ(projectRecord(db, "Notes").pythonText(std::nullopt),
            R"({"name": "Notes", "client": "Me", "kind": "personal", "folders": []})");
  EXPECT_TRUE(projectRecord(db, "website").isNull());
  EXPECT_TRUE(projectRecord(db, "Nothing").isNull());
}

}  // namespace
}  // namespace pendrel::AgentOperations
