// The diary operations through the engine on a real ledger, at a fixed instant: documents, submissions, tasks and refusals.
#include "core/diary/diary_operations.h"

#include <gtest/gtest.h>

#include "core/diary/diary_list.h"
#include "core/diary/diary_retro_store.h"
#include "core/diary/diary_store.h"
#include "core/engine/engine.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/settings.h"
#include "tests/core/engine/zone_support.h"
#include "tests/support/engine_errors.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using test::errorMessage;
using Kind = EngineError::Kind;

constexpr std::string_view atlasID = "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3";
constexpr std::string_view fetchAgain = "Fetch the work date and copy the returned through and revision.";

std::int64_t at(int year, int month, int day, int hour, int minute = 0, int millis = 0) {
  return TimeZones::calendar(zoneNamed("Europe/Rome")).seconds({year, month, day, hour, minute, 0}) * 1000 + millis;
}

// The instant the operations read, set by each test.
std::int64_t fixedNow = 0;
std::int64_t fixed() { return fixedNow; }

const OperationTable& table() {
  static const OperationTable built = Engine::table({&DiaryOperations::all()});
  return built;
}

DiaryRoutine routine(std::string_view id, std::string firstDay, std::optional<std::int64_t> runMinute = std::nullopt) {
  return {*UUID::parse(id), DiaryAgent::codex, "Be brief.", runMinute, std::move(firstDay), std::nullopt};
}

class DiaryOperationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DiaryOperations::setClock(fixed);
    Database db = Schema::open(ledger);
    // Projects without a client go to the person's own one, "Me".
    db.script("INSERT INTO projects VALUES ('Atlas', 'Acme', 'billable'), ('beta', NULL, 'internal'), "
              "('Zeta', NULL, 'personal');"
              "INSERT INTO folders (path, project) VALUES ('/src/atlas-web', 'Atlas'), ('/src/atlas', 'Atlas');"
              "INSERT INTO github_projects (project, repo) VALUES ('Atlas', 'acme/atlas')");
    Store::setSetting(db, "timezone", "Europe/Rome");
    DiaryStore::saveRoutine(db, "Atlas", routine(atlasID, "2025-03-10"));
  }
  void TearDown() override { DiaryOperations::setClock(nullptr); }

  JSON call(std::string_view name, const std::string& params) {
    return Engine::call(table(), name, JSON::parse(params), {ledger, OperationContext::Actor::agent, std::nullopt});
  }
  std::string text(std::string_view name, const std::string& params) {
    return call(name, params).pythonText(std::nullopt);
  }
  std::string refusal(std::string_view name, const std::string& params, Kind kind = Kind::invalid) {
    return errorMessage([&] { call(name, params); }, kind);
  }
  // A submission of the work get_diary_work returned, with this entry.
  std::string submission(const JSON& work, const std::string& entry, std::string_view id = atlasID) {
    return R"({"routine_id": ")" + std::string(id) + R"(", "work_date": )" + work["work_date"].pythonText(std::nullopt) +
           R"(, "window": )" + work["window"].pythonText(std::nullopt) + R"(, "through": )" +
           work["through"].pythonText(std::nullopt) + R"(, "revision": )" + work["revision"].pythonText(std::nullopt) +
           R"(, "entry": )" + entry + "}";
  }

  test::TempFolder folder;
  std::string ledger = folder / "ledger.sqlite3";
};

TEST_F(DiaryOperationsTest, TableRowsAndEffects) {
  std::string rows;
  for (const auto& operation : DiaryOperations::all()) {
    rows += operation.name + " " + std::string(name(operation.effect)) + "; ";
  }
  EXPECT_EQ(rows,
            "get_diary_work read; submit_diary_entry write.reversible; get_diary_retro_work read; "
            "submit_diary_retro write.reversible; get_diary_tasks read; ");
}

TEST_F(DiaryOperationsTest, WorkDocumentOfTheOldestDueWorkday) {
  fixedNow = at(2025, 3, 12, 10);
  EXPECT_EQ(text("get_diary_work", R"({"routine_id": "3f2a9c1b-0d4e-4a5b-8c6d-7e8f90a1b2c3"})"),
            R"({"project": {"name": "Atlas", "client": "Acme", "kind": "billable", "folders": ["/src/atlas", )"
            R"("/src/atlas-web"], "github_repository": "acme/atlas"}, "brief": "Be brief.", "work": {"work_date": )"
            R"("2025-03-10", "window": {"start": 1741579200000, "end": 1741665600000, "timezone": "Europe/Rome"}, )"
            R"("start_inclusive": "2025-03-10T05:00:00+01:00", "end_exclusive": "2025-03-11T05:00:00+01:00", )"
            R"("evidence_before": "2025-03-11T05:00:00.000+01:00", "through": 1741665600000, "revision": 0, )"
            R"("early": false, "draft": null}, "latest_work_date": null})");
}

TEST_F(DiaryOperationsTest, EarlyWorkCarriesMillisecondsAndItsDraft) {
  fixedNow = at(2025, 3, 12, 17, 42, 315);
  const JSON work = call("get_diary_work", R"({"routine_id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3", "work_date": "2025-03-12"})")["work"];
  EXPECT_EQ(work["early"], JSON(true));
  EXPECT_EQ(work["through"], JSON(fixedNow));
  EXPECT_EQ(work["evidence_before"], JSON("2025-03-12T17:42:00.315+01:00"));
  const JSON saved = call("submit_diary_entry", submission(work, R"({"headline": "Half a day", "summary": "So far."})"));
  EXPECT_EQ(saved.pythonText(std::nullopt),
            R"({"project": "Atlas", "work_date": "2025-03-12", "changed": true, "early": true, "revision": 1})");
  const JSON again = call("get_diary_work", R"({"routine_id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3", "work_date": "2025-03-12"})")["work"];
  EXPECT_EQ(again["revision"], JSON(1));
  EXPECT_EQ(again["draft"].pythonText(std::nullopt),
            R"({"entry": {"headline": "Half a day", "summary": "So far."}, "user_edits": {}, "through": )" +
                std::to_string(fixedNow) + R"(, "early": true})");
}

TEST_F(DiaryOperationsTest, NothingDueGivesTheLatestWorkdayOnlyWithoutADate) {
  Database(ledger).execute("UPDATE diary_routines SET profile = json_set(profile, '$.firstDay', '2025-03-14')");
  fixedNow = at(2025, 3, 12, 10);
  const JSON none = call("get_diary_work", R"({"routine_id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3"})");
  EXPECT_EQ(none["work"], JSON());
  EXPECT_EQ(none["latest_work_date"], JSON("2025-03-12"));
  // Within four hours of its start the workday before is the latest.
  fixedNow = at(2025, 3, 12, 8, 59);
  EXPECT_EQ(call("get_diary_work", R"({"routine_id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3"})")["latest_work_date"],
            JSON("2025-03-11"));
  const JSON dated = call("get_diary_work", R"({"routine_id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3", "work_date": "2025-03-20"})");
  EXPECT_EQ(dated["work"], JSON());
  EXPECT_EQ(dated["latest_work_date"], JSON());
}

TEST_F(DiaryOperationsTest, SubmissionsAndTheirRefusals) {
  fixedNow = at(2025, 3, 12, 10);
  const JSON work = call("get_diary_work", R"({"routine_id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3"})")["work"];
  const std::string entry = R"({"headline": "Shipped", "summary": "Done."})";
  const std::string good = submission(work, entry);
  // Each refusal leaves nothing behind, so the good submission still saves revision 1.
  struct Case {
    std::string params;
    std::string message;
    Kind kind = Kind::invalid;
  };
  const std::string window = work["window"].pythonText(std::nullopt);
  const std::vector<Case> cases = {
      {R"({"work_date": "2025-03-10"})", "routine_id is required"},
      {R"({"routine_id": "atlas"})", "A valid Diary routine ID is required."},
      {R"({"routine_id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C4"})",
       "This Diary routine could not be found. Check its setup in Quillfen.", Kind::notFound},
      {R"({"routine_id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3"})", "work_date is required"},
      {R"({"routine_id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3", "work_date": "2025-3-10"})",
       "Invalid isoformat string: '2025-3-10'"},
      {R"({"routine_id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3", "work_date": "2025-03-20", "through": 1, "revision": 0})",
       std::string(fetchAgain)},
      {R"({"routine_id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3", "work_date": "2025-03-10", "revision": 0})",
       std::string(fetchAgain)},
      {R"({"routine_id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3", "work_date": "2025-03-10", "through": 1741665600000, "revision": 0, "entry": )" +
           entry + "}",
       "Invalid window: A diary window must be a JSON object"},
      {R"({"routine_id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3", "work_date": "2025-03-10", "window": {"start": 1741579200000, "end": 1741665600000, "timezone": "UTC"}, "through": 1741665600000, "revision": 0, "entry": )" +
           entry + "}",
       "The workday window changed. Fetch the work date again.", Kind::conflict},
      {R"({"routine_id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3", "work_date": "2025-03-10", "window": )" + window +
           R"(, "through": 1741665600000, "revision": 0, "entry": {"headline": 7, "summary": "Done."}})",
       "Invalid entry: \"headline\" must be a string"},
      {R"({"routine_id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3", "work_date": "2025-03-10", "window": )" + window +
           R"(, "through": 1741665600000, "revision": 0, "entry": {"headline": " ", "summary": "Done."}})",
       "Provide a headline, a summary, distinct section titles, and valid HTTP or HTTPS source links."},
      {R"({"routine_id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3", "work_date": "2025-03-10", "window": )" + window +
           R"(, "through": 1741665600000, "revision": 3, "entry": )" + entry + "}",
       "The agent draft changed. Fetch the current work date and draft before submitting again.", Kind::conflict},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal("submit_diary_entry", c.params, c.kind), c.message) << c.params;

  EXPECT_EQ(call("submit_diary_entry", good)["revision"], JSON(1));
  // The same content again changes nothing, whatever revision it carries.
  const JSON repeat = call("submit_diary_entry", good);
  EXPECT_EQ(repeat.pythonText(std::nullopt),
            R"({"project": "Atlas", "work_date": "2025-03-10", "changed": false, "early": false, "revision": 1})");
}

TEST_F(DiaryOperationsTest, AChangedCutoffMakesAReadWindowAConflict) {
  fixedNow = at(2025, 3, 12, 10);
  const JSON work = call("get_diary_work", R"({"routine_id": "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3"})")["work"];
  Database db(ledger);
  Store::setSetting(db, "diary_cutoff", "06:00");
  EXPECT_EQ(refusal("submit_diary_entry", submission(work, R"({"headline": "A", "summary": "B"})"), Kind::conflict),
            "The workday window changed. Fetch the work date again.");
}

TEST_F(DiaryOperationsTest, RetrospectiveWork) {
  fixedNow = at(2026, 3, 16, 10);
  const JSON none = call("get_diary_retro_work", "{}");
  EXPECT_EQ(none.pythonText(std::nullopt),
            R"({"scope": {"project": null, "name": "All projects"}, "brief": )" +
                JSON(std::string(DiaryRetroStore::briefTemplate)).pythonText(std::nullopt) +
                R"(, "work": null, "current_periods": ["2026-03", "2026-Q1", "2026"]})");
  EXPECT_EQ(refusal("get_diary_retro_work", R"({"period": "2027"})"), "This period has not started yet.");
  EXPECT_EQ(refusal("get_diary_retro_work", R"({"period": "2026-13"})"), "Use a period such as 2026-11, 2026-Q4 or 2026.");
  EXPECT_EQ(refusal("get_diary_retro_work", R"({"project": "Nope"})", Kind::notFound), "No project named Nope.");

  // The routine's project wins over a named one.
  const JSON running = call("get_diary_retro_work",
                            R"({"routine_id": "3f2a9c1b-0d4e-4a5b-8c6d-7e8f90a1b2c3", "project": "Zeta", "period": "2026-03"})");
  EXPECT_EQ(running["scope"].pythonText(std::nullopt), R"({"project": "Atlas", "name": "Atlas", "client": "Acme"})");
  const JSON& work = running["work"];
  EXPECT_EQ(work["period"], JSON("2026-03"));
  EXPECT_EQ(work["kind"], JSON("month"));
  EXPECT_EQ(work["label"], JSON("Mar 2026"));
  EXPECT_EQ(work["from"], JSON("2026-03-01"));
  EXPECT_EQ(work["to_exclusive"], JSON("2026-04-01"));
  EXPECT_EQ(work["in_progress"], JSON(true));
  EXPECT_EQ(work["revision"], JSON(0));
  EXPECT_EQ(work["draft"], JSON());
  EXPECT_EQ(running["current_periods"], JSON());

  const std::string retro = R"({"project": "Zeta", "period": "2026-Q1", "revision": 0, "entry": {"headline": "Q", "summary": "S"}})";
  EXPECT_EQ(refusal("submit_diary_retro", R"({"period": "2026-Q1", "entry": {"headline": "Q", "summary": "S"}})"),
            "Copy the revision returned by get_diary_retro_work.");
  EXPECT_EQ(refusal("submit_diary_retro", R"({"revision": 0})"), "period is required");
  EXPECT_EQ(refusal("submit_diary_retro", R"({"period": "2026", "revision": 0, "entry": []})"),
            "Invalid entry: A diary retrospective must be a JSON object");
  EXPECT_EQ(text("submit_diary_retro", retro),
            R"({"scope": {"project": "Zeta", "name": "Zeta", "client": "Me"}, "period": "2026-Q1", "changed": true, )"
            R"("in_progress": true, "revision": 1})");
  EXPECT_EQ(call("submit_diary_retro", retro)["changed"], JSON(false));
  const JSON saved = call("get_diary_retro_work", R"({"project": "Zeta", "period": "2026-Q1"})")["work"];
  EXPECT_EQ(saved["revision"], JSON(1));
  EXPECT_EQ(saved["draft"].pythonText(std::nullopt), R"({"entry": {"headline": "Q", "summary": "S"}, "user_edits": {}})");
}

TEST_F(DiaryOperationsTest, TasksListEveryDiaryInTwoOrders) {
  {
    Database db(ledger);
    DiaryStore::saveRoutine(db, "Zeta", routine("00000000-0000-4000-8000-00000000000A", "2026-03-13"));
    DiaryStore::saveRoutine(db, "beta", routine("00000000-0000-4000-8000-00000000000B", "2026-03-20"));
    db.execute("UPDATE diary_routines SET profile = json_set(profile, '$.firstDay', '2026-03-12') WHERE project = 'Atlas'");
    db.execute("INSERT INTO folders (path, project) VALUES ('/src/zeta', 'Zeta')");
    // A complete entry of January 12 makes the weekday after it due, and January's
    // retrospective; the requested periods come first, each once.
    const DiaryWindow window = DiaryStore::clock(db).window(Day::parse("2026-01-12"));
    db.execute("INSERT INTO diary_entries (project, work_date, window, through, revision, content) VALUES "
               "('beta', '2026-01-12', ?, ?, 1, '{\"headline\": \"H\", \"summary\": \"S\"}')",
               {window.json().compactText(), window.end});
    DiaryRetroStore::request(db, "beta", DiaryPeriod::parse("2026-03"), at(2026, 3, 10, 9));
    DiaryRetroStore::request(db, "beta", DiaryPeriod::parse("2026-01"), at(2026, 3, 10, 10));
  }
  fixedNow = at(2026, 3, 16, 10);
  const JSON result = call("get_diary_tasks", "{}");
  EXPECT_EQ(result["tasks"].pythonText(std::nullopt),
            R"([{"type": "daily", "routine_id": "3f2a9c1b-0d4e-4a5b-8c6d-7e8f90a1b2c3", "project": "Atlas", )"
            R"("work_date": "2026-03-12"}, {"type": "daily", "routine_id": "00000000-0000-4000-8000-00000000000b", )"
            R"("project": "beta", "work_date": "2026-01-13"}, {"type": "daily", "routine_id": )"
            R"("00000000-0000-4000-8000-00000000000a", "project": "Zeta", "work_date": "2026-03-13"}, )"
            R"({"type": "retro", "project": "beta", "period": "2026-03", "requested": true}, )"
            R"({"type": "retro", "project": "beta", "period": "2026-01", "requested": true}, )"
            R"({"type": "retro", "project": null, "period": "2026-01", "requested": false}])");
  EXPECT_EQ(result["diaries"].pythonText(std::nullopt),
            R"([{"project": "Atlas", "client": "Acme", "routine_id": "3f2a9c1b-0d4e-4a5b-8c6d-7e8f90a1b2c3", )"
            R"("folders": ["/src/atlas", "/src/atlas-web"]}, {"project": "Zeta", "client": "Me", "routine_id": )"
            R"("00000000-0000-4000-8000-00000000000a", "folders": ["/src/zeta"]}, {"project": "beta", "client": "Me", )"
            R"("routine_id": "00000000-0000-4000-8000-00000000000b", "folders": []}])");
}

TEST_F(DiaryOperationsTest, TasksOfALedgerWithoutDiaries) {
  Database(ledger).execute("DELETE FROM diary_routines");
  fixedNow = at(2026, 3, 16, 10);
  EXPECT_EQ(text("get_diary_tasks", "{}"), R"({"tasks": [], "diaries": []})");
}

}  // namespace
}  // namespace pendrel
