// Diary routines: the agents, the default brief, the compact profile and the routines table.
#include "core/diary/diary_routine.h"

#include <gtest/gtest.h>

#include "core/diary/diary_store.h"
#include "core/engine/ledger/schema.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/engine_errors.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using test::errorMessage;

const UUID routineID = *UUID::parse("3f2a9c1b-0d4e-4a5b-8c6d-7e8f90a1b2c3");

TEST(DiaryRoutineTest, AgentsByRawValueAndTitle) {
  EXPECT_EQ(DiaryAgents::parse("codex"), DiaryAgent::codex);
  EXPECT_EQ(DiaryAgents::parse("claude"), DiaryAgent::claude);
  EXPECT_EQ(DiaryAgents::parse("Codex"), std::nullopt);
  EXPECT_EQ(DiaryAgents::parse(""), std::nullopt);
  EXPECT_EQ(DiaryAgents::title(DiaryAgent::codex), "Codex");
  EXPECT_EQ(DiaryAgents::title(DiaryAgent::claude), "Claude Code");
  EXPECT_EQ(DiaryAgents::allCases[0], DiaryAgent::codex);
}

TEST(DiaryRoutineTest, BriefTemplateIsTheFourParagraphText) {
  const std::string_view brief = DiaryRoutine::briefTemplate;
  EXPECT_EQ(brief.size(), 1307u);
  EXPECT_TRUE(brief.starts_with("Evidence. Review my work"));
  EXPECT_TRUE(brief.ends_with("Use plain spoken language."));
  EXPECT_NE(brief.find("the project’s repos"), std::string_view::npos);
  EXPECT_NE(brief.find("“Calls” or “If asked”"), std::string_view::npos);
  EXPECT_NE(brief.find("30–45 second first-person update, roughly 80–110 words"), std::string_view::npos);
  EXPECT_NE(brief.find("evidence.\n\nBlockers and next steps."), std::string_view::npos);
  // A new routine: a fresh identity, Codex, the template brief.
  const DiaryRoutine fresh;
  EXPECT_EQ(fresh.agent, DiaryAgent::codex);
  EXPECT_EQ(fresh.brief, brief);
  EXPECT_NE(fresh.id, DiaryRoutine().id);
}

TEST(DiaryRoutineTest, ProfileIsCompactWithOptionalKeysOnlyWhenPresent) {
  DiaryRoutine routine{routineID, DiaryAgent::claude, "Be brief", std::nullopt, "2025-03-10", std::nullopt};
  EXPECT_EQ(routine.json().compactText(),
            R"({"id":"3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3","agent":"claude","brief":"Be brief","firstDay":"2025-03-10"})");
  EXPECT_EQ(DiaryRoutine::fromJSON(routine.json()), routine);
  routine.runMinute = 540;
  routine.retroBrief = "";
  EXPECT_EQ(routine.json().compactText(),
            R"({"id":"3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3","agent":"claude","brief":"Be brief","runMinute":540,)"
            R"("firstDay":"2025-03-10","retroBrief":""})");
  EXPECT_EQ(DiaryRoutine::fromJSON(routine.json()), routine);
}

TEST(DiaryRoutineTest, ReadsKeysByNameAndRefusesBadProfiles) {
  const auto read = DiaryRoutine::fromJSON(JSON::parse(
      R"({"firstDay": "2025-03-10", "brief": "", "agent": "codex", "id": "3f2a9c1b-0d4e-4a5b-8c6d-7e8f90a1b2c3", "x": 1})"));
  EXPECT_EQ(read, (DiaryRoutine{routineID, DiaryAgent::codex, "", std::nullopt, "2025-03-10", std::nullopt}));
  const std::pair<std::string, std::string> failures[] = {
      {R"({"id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3", "agent": "Codex", "brief": "", "firstDay": "x"})",
       R"("agent" must be "codex" or "claude")"},
      {R"({"id": "3F2A9C1B", "agent": "codex", "brief": "", "firstDay": "x"})", R"("id" must be a UUID)"},
      {R"({"agent": "codex", "brief": "", "firstDay": "x"})", R"("id" must be a string)"},
      {R"({"id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3", "agent": "codex", "firstDay": "x"})",
       R"("brief" must be a string)"},
      {R"({"id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3", "agent": "codex", "brief": ""})",
       R"("firstDay" must be a string)"},
      {R"({"id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3", "agent": "codex", "brief": "", "firstDay": "x", "runMinute": "9"})",
       R"("runMinute" must be an integer)"},
      {R"(["codex"])", "A diary routine must be a JSON object"},
  };
  for (const auto& [text, message] : failures) {
    EXPECT_EQ(errorMessage([&] { DiaryRoutine::fromJSON(JSON::parse(text)); }), message) << text;
  }
}

class DiaryRoutineStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { db.script("INSERT INTO projects VALUES ('Atlas', 'Acme', 'billable'), ('Beta', NULL, 'internal')"); }

  test::TempFolder folder;
  Database db = Schema::open(folder / "ledger.sqlite3");
};

TEST_F(DiaryRoutineStoreTest, SavesLoadsAndResolves) {
  EXPECT_EQ(DiaryStore::routine(db, "Atlas"), std::nullopt);
  const DiaryRoutine first{routineID, DiaryAgent::codex, "One", std::nullopt, "2025-03-10", std::nullopt};
  DiaryStore::saveRoutine(db, "Atlas", first);
  EXPECT_EQ(DiaryStore::routine(db, "Atlas"), first);
  EXPECT_EQ(DiaryStore::project(db, routineID), "Atlas");
  // A second save replaces the profile only: the row keeps its first id.
  const DiaryRoutine second{UUID::random(), DiaryAgent::claude, "Two", 540, "2025-03-11", "Retro"};
  DiaryStore::saveRoutine(db, "Atlas", second);
  EXPECT_EQ(DiaryStore::routine(db, "Atlas"), second);
  EXPECT_EQ(testing::rows(db, "SELECT project, id FROM diary_routines"),
            R"([["Atlas", "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3"]])");
  EXPECT_EQ(DiaryStore::project(db, routineID), "Atlas");
  EXPECT_EQ(errorMessage([&] { DiaryStore::project(db, second.id); }, EngineError::Kind::notFound),
            "This Diary routine could not be found. Check its setup in Quillfen.");
  // Another project may not take the same identity.
  EXPECT_THROW(DiaryStore::saveRoutine(db, "Beta", first), SQLiteError);
}

TEST_F(DiaryRoutineStoreTest, FollowsTheProjectThroughRenameAndDelete) {
  DiaryStore::saveRoutine(db, "Atlas", {routineID, DiaryAgent::codex, "", std::nullopt, "2025-03-10", std::nullopt});
  db.execute("UPDATE projects SET name = 'Atlas 2' WHERE name = 'Atlas'");
  EXPECT_EQ(DiaryStore::project(db, routineID), "Atlas 2");
  EXPECT_TRUE(DiaryStore::routine(db, "Atlas 2"));
  db.execute("DELETE FROM projects WHERE name = 'Atlas 2'");
  EXPECT_EQ(errorMessage([&] { DiaryStore::project(db, routineID); }, EngineError::Kind::notFound),
            "This Diary routine could not be found. Check its setup in Quillfen.");
}

TEST_F(DiaryRoutineStoreTest, AnUnreadableProfileFailsTheReadAndChangesNothing) {
  db.execute("INSERT INTO diary_routines VALUES ('Atlas', 'X', ?)",
             {R"({"id":"3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3","agent":"Codex","brief":"","firstDay":"2025-03-10"})"});
  EXPECT_EQ(errorMessage([&] { DiaryStore::routine(db, "Atlas"); }),
            R"(Stored diary_routines.profile is unreadable: "agent" must be "codex" or "claude")");
  db.execute("UPDATE diary_routines SET profile = '{'");
  EXPECT_TRUE(errorMessage([&] { DiaryStore::routine(db, "Atlas"); })
                  .starts_with("Stored diary_routines.profile is unreadable: Invalid JSON: "));
  EXPECT_EQ(testing::rows(db, "SELECT profile FROM diary_routines"), R"([["{"]])");
}

}  // namespace
}  // namespace pendrel
