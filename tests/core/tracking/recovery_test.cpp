// Closing interrupted blocks and classifying closed ones into projects, ignored or back to review.
#include "core/tracking/recovery.h"

#include <gtest/gtest.h>

#include "core/engine/base/error.h"
#include "tests/core/tracking/focus_ledger.h"
#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

class RecoveryTest : public test::FocusLedger {
 protected:
  RecoveryTest() {
    db.script(
        "INSERT INTO focus_blocks VALUES ('open', 'app', 'App', 1000, 2000, 0, NULL, 0),"
        " ('ruled', 'app', 'App', 3000, 4000, 1, 'Website', 0),"
        " ('plain', 'app', 'App', 5000, 6000, 1, NULL, 0);"
        "INSERT INTO focus_matches VALUES ('ruled', 'app', 'App', 'tag'), ('open', 'app', 'App', NULL);"
        "INSERT INTO focus_clients VALUES ('ruled', 'Globex');"
        "INSERT INTO focus_details VALUES ('ruled', 'Title', '', 5);");
  }
  std::string blocks() { return rows("SELECT id, ended_at, closed, project, ignored FROM focus_blocks ORDER BY id"); }
};

TEST_F(RecoveryTest, ClosesEveryOpenBlockAsItIs) {
  Focus::closeInterrupted(db);
  EXPECT_EQ(blocks(),
            R"([["open", 2000, 1, null, 0], ["plain", 6000, 1, null, 0], ["ruled", 4000, 1, "Website", 0]])");
  Focus::closeInterrupted(db);
  EXPECT_EQ(rows("SELECT count(*) FROM focus_blocks WHERE closed = 1"), "[[3]]");
}

TEST_F(RecoveryTest, ClassifiesClosedBlocksAndDropsTheirMatch) {
  struct Case {
    std::string id;
    std::optional<std::string> project;
    bool ignored;
    std::string row;
  };
  const Case cases[] = {
      {"ruled", "Research", false, R"([["ruled", 4000, 1, "Research", 0]])"},
      {"ruled", std::nullopt, true, R"([["ruled", 4000, 1, null, 1]])"},
      {"ruled", std::nullopt, false, R"([["ruled", 4000, 1, null, 0]])"},
      {"plain", "Website", true, R"([["plain", 6000, 1, "Website", 1]])"},
      {"plain", "Website", true, R"([["plain", 6000, 1, "Website", 1]])"},
  };
  for (const auto& c : cases) {
    Focus::classify(db, c.id, c.project, c.ignored);
    EXPECT_EQ(rows("SELECT id, ended_at, closed, project, ignored FROM focus_blocks WHERE id = '" + c.id + "'"),
              c.row);
  }
  EXPECT_EQ(rows("SELECT block_id FROM focus_matches"), R"([["open"]])");
  EXPECT_EQ(rows("SELECT * FROM focus_clients"), R"([["ruled", "Globex"]])");
  EXPECT_EQ(rows("SELECT block_id, title FROM focus_details"), R"([["ruled", "Title"]])");
}

TEST_F(RecoveryTest, RefusesOpenMissingAndUnknownProjectTargets) {
  const std::string before = blocks() + rows("SELECT * FROM focus_matches ORDER BY 1");
  struct Case {
    std::string id;
    std::optional<std::string> project;
    EngineError::Kind kind;
    std::string message;
  };
  const std::string gone = "This activity is still being recorded or no longer exists";
  const Case cases[] = {
      {"open", std::nullopt, EngineError::Kind::conflict, gone},
      {"open", "Website", EngineError::Kind::conflict, gone},
      {"missing", std::nullopt, EngineError::Kind::conflict, gone},
      {"RULED", std::nullopt, EngineError::Kind::conflict, gone},
      {"ruled", "website", EngineError::Kind::notFound, "Unknown project: website"},
      {"ruled", " Website", EngineError::Kind::notFound, "Unknown project:  Website"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::errorMessage([&] { Focus::classify(db, c.id, c.project, false); }, c.kind), c.message) << c.id;
  }
  EXPECT_EQ(blocks() + rows("SELECT * FROM focus_matches ORDER BY 1"), before);
}

}  // namespace
}  // namespace pendrel
