// AgentOperations::existingProject: finding a stored project by a name in any letter case.
#include "core/engine/ledger/existing_project.h"

#include <gtest/gtest.h>

#include "tests/core/engine/ledger_fixture.h"

namespace pendrel {
namespace {

using AgentOperations::ExistingProject;
using AgentOperations::existingProject;

class ExistingProjectTest : public test::LedgerTest {
 protected:
  void SetUp() override {
    db.script(
        "INSERT INTO clients VALUES ('Acme');"
        "INSERT INTO projects VALUES ('Website', 'Acme', 'billable');"
        "INSERT INTO projects VALUES ('ÉCOLE', NULL, 'personal');"
        "INSERT INTO projects VALUES ('notes', 'Me', 'internal');");
  }
};

TEST_F(ExistingProjectTest, FindsTheStoredNameInAnyCase) {
  struct Case {
    std::string name;
    ExistingProject expected;
  };
  const Case cases[] = {
      {"Website", {"Website", "Acme", "billable"}},
      {"  wEBSITE\n", {"Website", "Acme", "billable"}},
      {"école", {"ÉCOLE", std::nullopt, "personal"}},
      {"NOTES", {"notes", "Me", "internal"}},
  };
  for (const auto& c : cases) EXPECT_EQ(existingProject(db, c.name), c.expected) << c.name;
}

TEST_F(ExistingProjectTest, RefusesBlankAndUnknownNames) {
  using Kind = EngineError::Kind;
  EXPECT_EQ(test::errorMessage([&] { existingProject(db, std::nullopt); }), "Project must be a nonempty string");
  EXPECT_EQ(test::errorMessage([&] { existingProject(db, " \t"); }), "Project must be a nonempty string");
  EXPECT_EQ(test::errorMessage([&] { existingProject(db, " Websites "); }, Kind::notFound),
            "Unknown project:  Websites ");
  EXPECT_EQ(test::errorMessage([&] { existingProject(db, "ecole"); }, Kind::notFound), "Unknown project: ecole");
}

}  // namespace
}  // namespace pendrel
