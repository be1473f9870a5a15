// describe_clients through the engine: every client once, the self client marked, projects counted by exact name.
#include <gtest/gtest.h>

#include "core/engine/ledger/settings.h"
#include "tests/core/engine/ledger_fixture.h"

namespace pendrel {
namespace {

class AgentClientsTest : public test::LedgerTest {
 protected:
  std::string clients() { return call("describe_clients").pythonText(std::nullopt); }
};

TEST_F(AgentClientsTest, SelfClientAndProjectCounts) {
  EXPECT_EQ(clients(), "[]");

  db.script(R"(INSERT INTO projects VALUES ('Docs', 'Me', 'internal');)");
  EXPECT_EQ(clients(), R"([{"name": "Me", "is_self": true, "projects": 1}])");

  db.script(R"(INSERT INTO clients VALUES ('acme'), ('Zeta'), ('Idle');
               INSERT INTO projects VALUES ('Website', 'Acme', 'billable'), ('Shop', 'Acme', 'billable'),
                                           ('Blog', 'acme', 'billable'), ('Home', 'Personal', 'personal');)");
  Store::setSetting(db, "self_client", "Personal");
  EXPECT_EQ(clients(), R"([{"name": "Acme", "is_self": false, "projects": 2}, )"
                       R"({"name": "acme", "is_self": false, "projects": 1}, )"
                       R"({"name": "Idle", "is_self": false, "projects": 0}, )"
                       R"({"name": "Me", "is_self": false, "projects": 1}, )"
                       R"({"name": "Personal", "is_self": true, "projects": 1}, )"
                       R"({"name": "Zeta", "is_self": false, "projects": 0}])");
}

}  // namespace
}  // namespace pendrel
