// Group assignment: exact group keys, the stale-data conflict, folder mapping and whole-or-nothing updates.
#include "core/billing/group_assignment.h"

#include <gtest/gtest.h>

#include "tests/core/billing/desktop_ledger.h"

namespace pendrel {
namespace {

const std::string conflict = "This activity changed since it was loaded. Reload and try again.";

class GroupAssignmentTest : public test::DesktopLedger {
 protected:
  void SetUp() override {
    ledger("EUR", "Europe/Berlin");
    project("Site", "Acme");
    project("Lab", "Acme");
    const std::int64_t monday = at("2025-06-02T09:00");
    // A Codex group worked in sessions A, B and A again, one of its rows token usage.
    agent("e1", "runtime", monday, "'/w/site'", "'main'", "'A'");
    agent("e2", "runtime", monday + 600000, "'/w/site'", "'main'", "'B'");
    agent("e3", "usage", monday + 1200000, "'/w/site'", "'main'", "'A'");
    // Look-alikes: an empty branch, no branch, a decomposed folder name, another week.
    agent("e4", "runtime", monday, "'/w/site'", "''", "'A'");
    agent("e5", "runtime", monday, "'/w/site'", "NULL", "'A'");
    agent("e6", "runtime", monday, "'/w/cafe\xcc\x81'", "'main'", "'A'");
    agent("e7", "runtime", monday - 7 * 86400000, "'/w/site'", "'main'", "'A'");
  }
  void agent(const std::string& id, const std::string& kind, std::int64_t time, const std::string& folder,
             const std::string& branch, const std::string& session) {
    insert(id, kind, time, ", provider, folder, branch, session, millis",
           ", 'codex', " + folder + ", " + branch + ", " + session + ", 60000");
  }
  JSON params(const std::string& extra = "") {
    return JSON::parse(R"({"target": "Lab", "provider": "codex", "folder": "/w/site", "branch": "main", )"
                       R"("start": "2025-06-02", "end": "2025-06-09")" +
                       extra + "}");
  }
  std::string projects() { return rows("SELECT id, project FROM entries ORDER BY id"); }
  std::string folders() { return rows("SELECT * FROM folders"); }
};

TEST_F(GroupAssignmentTest, MovesTheGroupOnceAndThenConflicts) {
  EXPECT_EQ(call("assign_group", params()).pythonText(std::nullopt), R"({"assigned": 3})");
  const std::string after = projects();
  EXPECT_EQ(after, R"([["e1", "Lab"], ["e2", "Lab"], ["e3", "Lab"], ["e4", null], ["e5", null], ["e6", null], )"
                   R"(["e7", null]])");
  // The group as the dashboard showed it no longer exists.
  EXPECT_EQ(refusal("assign_group", params(), EngineError::Kind::conflict), conflict);
  EXPECT_EQ(projects(), after);
  // As it is now (with its project) it moves again.
  EXPECT_EQ(call("assign_group", params(R"(, "target": "Site", "project": "Lab")"))["assigned"], JSON(3));
  EXPECT_EQ(folders(), "[]");
}

TEST_F(GroupAssignmentTest, FieldsMatchExactly) {
  const auto assigned = [&](const std::string& params) {
    return call("assign_group", JSON::parse(params))["assigned"].pythonText(std::nullopt);
  };
  const std::string week = R"("start": "2025-06-02", "end": "2025-06-09")";
  // An absent branch matches only an absent branch, an empty one only an empty one.
  EXPECT_EQ(assigned(R"({"target": "Lab", "provider": "codex", "folder": "/w/site", )" + week + "}"), "1");
  EXPECT_EQ(rows("SELECT id FROM entries WHERE project IS NOT NULL"), R"([["e5"]])");
  EXPECT_EQ(assigned(R"({"target": "Lab", "provider": "codex", "folder": "/w/site", "branch": "", )" + week + "}"),
            "1");
  // The composed spelling of the folder is not the stored decomposed one.
  EXPECT_EQ(
      refusal("assign_group",
              JSON::parse(R"({"target": "Lab", "provider": "codex", "folder": "/w/caf\u00e9", "branch": "main", )" +
                          week + "}"),
              EngineError::Kind::conflict),
      conflict);
  EXPECT_EQ(
      assigned(R"({"target": "Lab", "provider": "codex", "folder": "/w/cafe\u0301", "branch": "main", )" + week + "}"),
      "1");
}

TEST_F(GroupAssignmentTest, SavesTheFolderOnRequest) {
  EXPECT_EQ(call("assign_group", params(R"(, "save_folder": true)"))["assigned"], JSON(3));
  EXPECT_EQ(folders(), R"([["/w/site", "Lab"]])");
  // Without a folder only the entries move.
  agent("e8", "runtime", at("2025-06-03T09:00"), "NULL", "'main'", "'C'");
  EXPECT_EQ(call("assign_group", JSON::parse(R"({"target": "Site", "provider": "codex", "folder": null, )"
                                             R"("branch": "main", "start": "2025-06-02", "end": "2025-06-09", )"
                                             R"("save_folder": true})")),
            JSON::object({{"assigned", 1}}));
  EXPECT_EQ(rows("SELECT project FROM entries WHERE id = 'e8'"), R"([["Site"]])");
  EXPECT_EQ(folders(), R"([["/w/site", "Lab"]])");
}

TEST_F(GroupAssignmentTest, AFailureAfterSomeUpdatesChangesNothing) {
  db.script(
      "CREATE TRIGGER refuse BEFORE UPDATE ON entries WHEN NEW.id = 'e3' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const std::string before = projects();
  EXPECT_THROW(call("assign_group", params(R"(, "save_folder": true)")), SQLiteError);
  EXPECT_EQ(projects(), before);
  EXPECT_EQ(folders(), "[]");
}

TEST_F(GroupAssignmentTest, BadInputIsRefusedBeforeAnythingChanges) {
  const std::string before = projects();
  struct Case {
    std::string params;
    EngineError::Kind kind;
    std::string message;
  };
  const Case cases[] = {
      {R"({"provider": "codex"})", EngineError::Kind::invalid, "target is required"},
      {R"({"target": "Lab", "provider": "Codex!", "folder": [], "start": []})", EngineError::Kind::invalid,
       "Use a harness ID such as opencode or my-agent"},
      {R"({"target": "Lab", "provider": "  "})", EngineError::Kind::invalid, "Harness must be a nonempty string"},
      {R"({"target": "Lab", "provider": "codex", "folder": [], "start": "x"})", EngineError::Kind::invalid,
       "folder must be a string"},
      {R"({"target": "Lab", "provider": "codex", "start": "2025-06-02"})", EngineError::Kind::invalid,
       "end is required"},
      {R"({"target": "Nope", "provider": "codex", "start": "2025-06-02", "end": "2025-06-09"})",
       EngineError::Kind::notFound, "Unknown project: Nope"},
      {R"({"target": "Lab", "provider": "codex", "start": "2025-06-09", "end": "2025-06-02"})",
       EngineError::Kind::invalid, "End must be later than start"},
      {R"({"target": "Lab", "provider": "codex", "start": "2025-06-02", "end": "2025-06-09", "save_folder": 1})",
       EngineError::Kind::invalid, "save_folder must be true or false"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(refusal("assign_group", JSON::parse(c.params), c.kind), c.message) << c.params;
    EXPECT_EQ(projects(), before) << c.params;
  }
}

TEST_F(GroupAssignmentTest, TheCommandAssignsTheGroup) {
  EXPECT_EQ(command({"assign-group", "Lab", "--provider", "codex", "--folder", "/w/site", "--branch", "main", "--start",
                     "2025-06-02", "--end", "2025-06-09", "--save-folder"}),
            JSON::object({{"assigned", 3}}).pythonText(2) + "\n");
  EXPECT_EQ(folders(), R"([["/w/site", "Lab"]])");
  EXPECT_EQ(test::errorMessage([&] {
              command({"assign-group", "Lab", "--provider", "codex", "--folder", "/w/site", "--branch", "main",
                       "--start", "2025-06-02", "--end", "2025-06-09"});
            }),
            "pendrel: " + conflict);
  EXPECT_EQ(program({"assign-group", "Site", "--provider", "codex", "--folder", "/w/site", "--branch", "main",
                     "--project", "Lab", "--start", "2025-06-02", "--end", "2025-06-09"},
                    0),
            JSON::object({{"assigned", 3}}).pythonText(2) + "\n");
}

}  // namespace
}  // namespace pendrel
