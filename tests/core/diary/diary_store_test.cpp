// The diary store on a real ledger: the due rule, the latest workday, submissions, edits and readers.
#include "core/diary/diary_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <latch>
#include <thread>

#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/settings.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/core/engine/zone_support.h"
#include "tests/support/engine_errors.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using test::errorMessage;

// Looked up on first use: the zone cache is not built before tests run.
const TimeZone& rome() {
  static const TimeZone zone = zoneNamed("Europe/Rome");
  return zone;
}
constexpr std::string_view conflict =
    "The agent draft changed. Fetch the current work date and draft before submitting again.";
constexpr std::string_view badCutoff = "Use the evidence cutoff returned by get_diary_work.";

// Unix milliseconds of a local wall time in Rome.
std::int64_t at(int year, int month, int day, int hour, int minute) {
  return TimeZones::calendar(rome()).seconds({year, month, day, hour, minute, 0}) * 1000;
}

DiaryRoutine routine(std::string firstDay = "2025-03-10", std::optional<std::int64_t> runMinute = std::nullopt) {
  return {*UUID::parse("3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3"), DiaryAgent::codex, "", runMinute,
          std::move(firstDay), std::nullopt};
}

DiaryContent content(std::string headline = "Shipped it") {
  return {std::move(headline), "Summary", {}, {}, {}, {}, {}, {}, {}};
}

class DiaryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.script("INSERT INTO projects VALUES ('Atlas', 'Acme', 'billable'), ('beta', NULL, 'internal'), "
              "('Beta', 'Acme', 'internal'), ('atlas 2', NULL, 'internal'), ('Zeta', NULL, 'personal'), "
              "('Ärger', NULL, 'personal'), ('_tools', NULL, 'internal')");
    Store::setSetting(db, "timezone", "Europe/Rome");
  }
  void cutoff(std::string_view text) { Store::setSetting(db, "diary_cutoff", text); }
  // A stored entry of the day, complete or an early draft an hour into its window.
  void store(const std::string& day, bool complete, const std::string& project = "Atlas") {
    const DiaryWindow window = DiaryStore::clock(db).window(Day::parse(day));
    db.execute("INSERT INTO diary_entries (project, work_date, window, through, revision, content) VALUES (?, ?, ?, ?, 1, ?)",
               {project, day, window.json().compactText(), complete ? window.end : window.start + 3600000,
                content().json().compactText()});
  }
  std::optional<DiaryStore::Work> work(const DiaryRoutine& r, std::int64_t now,
                                       const std::optional<std::string>& day = std::nullopt) {
    return DiaryStore::work(db, "Atlas", r, day ? std::optional(Day::parse(*day)) : std::nullopt, now);
  }
  std::string rows(const std::string& sql) { return testing::rows(db, sql); }

  test::TempFolder folder;
  std::string path = folder / "ledger.sqlite3";
  Database db = Schema::open(path);
};

TEST_F(DiaryStoreTest, DueRule) {
  struct Stored {
    std::string day;
    bool complete;
  };
  struct Scenario {
    std::string name;
    std::string cutoff;
    DiaryRoutine routine;
    std::vector<Stored> stored;
    std::int64_t now;
    std::optional<std::string> askedDay;
    // Expected: the day ("" for nothing), the evidence cutoff and whether a draft comes along.
    std::string day;
    std::int64_t through;
    bool draft;
  };
  const std::vector<Stored> monToThu = {
      {"2025-03-10", true}, {"2025-03-11", true}, {"2025-03-12", true}, {"2025-03-13", true}};
  std::vector<Stored> monToFri = monToThu;
  monToFri.push_back({"2025-03-14", true});
  const Scenario scenarios[] = {
      {"before the first window ends", "05:00", routine(), {}, at(2025, 3, 11, 4, 0), {}, "", 0, false},
      {"at the first window's end", "05:00", routine(), {}, at(2025, 3, 11, 5, 0), {}, "2025-03-10",
       at(2025, 3, 11, 5, 0), false},
      {"Friday after four complete days", "05:00", routine(), monToThu, at(2025, 3, 17, 10, 0), {}, "2025-03-14",
       at(2025, 3, 15, 5, 0), false},
      {"the weekend is never due", "05:00", routine(), monToFri, at(2025, 3, 18, 4, 59), {}, "", 0, false},
      {"Monday once it ended", "05:00", routine(), monToFri, at(2025, 3, 18, 5, 0), {}, "2025-03-17",
       at(2025, 3, 18, 5, 0), false},
      {"first day in the future", "05:00", routine("2025-03-20"), {}, at(2025, 3, 17, 10, 0), {}, "", 0, false},
      {"an older entry starts the walk", "05:00", routine("2025-03-20"), {{"2025-03-05", true}},
       at(2025, 3, 17, 10, 0), {}, "2025-03-06", at(2025, 3, 7, 5, 0), false},
      {"entries before the first day", "05:00", routine(), {{"2025-03-05", true}, {"2025-03-06", true}},
       at(2025, 3, 11, 6, 0), {}, "2025-03-07", at(2025, 3, 8, 5, 0), false},
      {"then the first day", "05:00", routine(),
       {{"2025-03-05", true}, {"2025-03-06", true}, {"2025-03-07", true}}, at(2025, 3, 11, 6, 0), {},
       "2025-03-10", at(2025, 3, 11, 5, 0), false},
      {"an early draft is completed", "05:00", routine(), {{"2025-03-10", false}}, at(2025, 3, 11, 6, 0), {},
       "2025-03-10", at(2025, 3, 11, 5, 0), true},
      {"early draft before the end", "18:00", routine("2025-03-10", 1020), {}, at(2025, 3, 10, 17, 30), {},
       "2025-03-10", at(2025, 3, 10, 17, 30), false},
      {"only one early draft", "18:00", routine("2025-03-10", 1020), {{"2025-03-10", false}},
       at(2025, 3, 10, 17, 45), {}, "", 0, false},
      {"the draft is due at the end", "18:00", routine("2025-03-10", 1020), {{"2025-03-10", false}},
       at(2025, 3, 10, 18, 0), {}, "2025-03-10", at(2025, 3, 10, 18, 0), true},
      {"not before the run minute", "05:00", routine("2025-03-10", 540), {}, at(2025, 3, 11, 8, 59), {}, "", 0,
       false},
      {"at the run minute", "05:00", routine("2025-03-10", 540), {}, at(2025, 3, 11, 9, 0), {}, "2025-03-10",
       at(2025, 3, 11, 5, 0), false},
      {"an asked day not begun", "05:00", routine(), {}, at(2025, 3, 17, 10, 0), "2025-03-18", "", 0, false},
      {"an asked Saturday", "05:00", routine(), {}, at(2025, 3, 17, 10, 0), "2025-03-15", "2025-03-15",
       at(2025, 3, 16, 5, 0), false},
      {"an asked day under way", "05:00", routine(), {}, at(2025, 3, 17, 10, 0), "2025-03-17", "2025-03-17",
       at(2025, 3, 17, 10, 0), false},
      {"an asked complete day before the first", "05:00", routine(), {{"2025-03-03", true}},
       at(2025, 3, 17, 10, 0), "2025-03-03", "2025-03-03", at(2025, 3, 4, 5, 0), true},
  };
  for (const auto& s : scenarios) {
    db.execute("DELETE FROM diary_entries");
    cutoff(s.cutoff);
    for (const auto& stored : s.stored) store(stored.day, stored.complete);
    const auto found = work(s.routine, s.now, s.askedDay);
    if (s.day.empty()) {
      EXPECT_FALSE(found) << s.name << ": " << found->day.iso();
      continue;
    }
    ASSERT_TRUE(found) << s.name;
    EXPECT_EQ(found->day.iso(), s.day) << s.name;
    EXPECT_EQ(found->through, s.through) << s.name;
    EXPECT_EQ(found->draft.has_value(), s.draft) << s.name;
    const DiaryWindow expected = s.draft ? found->draft->window : DiaryStore::clock(db).window(found->day);
    EXPECT_EQ(found->window, expected) << s.name;
  }
}

TEST_F(DiaryStoreTest, StoredWindowsOutliveClockChanges) {
  store("2025-03-10", false);
  Store::setSetting(db, "diary_timezone", "America/New_York");
  cutoff("07:00");
  const auto found = work(routine(), at(2025, 3, 12, 10, 0));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->day.iso(), "2025-03-10");
  EXPECT_EQ(found->window, (DiaryWindow{at(2025, 3, 10, 5, 0), at(2025, 3, 11, 5, 0), "Europe/Rome"}));
  EXPECT_EQ(found->through, at(2025, 3, 11, 5, 0));
}

TEST_F(DiaryStoreTest, DueRuleFailures) {
  EXPECT_EQ(errorMessage([&] { work(routine("2025-3-10"), at(2025, 3, 17, 10, 0)); }),
            "Invalid isoformat string: '2025-3-10'");
  EXPECT_EQ(errorMessage([&] { work(routine("2025-3-10"), at(2025, 3, 17, 10, 0), "2025-03-12"); }),
            "Invalid isoformat string: '2025-3-10'");
  cutoff("5:00");
  EXPECT_EQ(errorMessage([&] { work(routine(), at(2025, 3, 17, 10, 0)); }), "Use a time in HH:mm format.");
  // An oldest stored day that is no date is ignored.
  cutoff("05:00");
  db.execute("INSERT INTO diary_entries (project, work_date, window, through, revision, content) "
             "VALUES ('Atlas', '2025-3-1', '{}', 0, 1, '{}')");
  const auto found = work(routine(), at(2025, 3, 11, 6, 0));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->day.iso(), "2025-03-10");
}

TEST_F(DiaryStoreTest, LatestDayWaitsFourHoursIntoAWorkday) {
  EXPECT_EQ(DiaryStore::latestDay(db, at(2025, 3, 11, 8, 59)).iso(), "2025-03-10");
  EXPECT_EQ(DiaryStore::latestDay(db, at(2025, 3, 11, 9, 0)).iso(), "2025-03-11");
  EXPECT_EQ(DiaryStore::latestDay(db, at(2025, 3, 11, 4, 0)).iso(), "2025-03-10");
  cutoff("18:00");
  EXPECT_EQ(DiaryStore::latestDay(db, at(2025, 3, 10, 21, 59)).iso(), "2025-03-10");
  EXPECT_EQ(DiaryStore::latestDay(db, at(2025, 3, 10, 22, 0)).iso(), "2025-03-11");
}

TEST_F(DiaryStoreTest, SubmitChecksCutoffAndRevision) {
  const std::int64_t now = at(2025, 3, 10, 12, 0);
  auto fetch = [&] { return *work(routine(), now, "2025-03-10"); };
  const DiaryStore::Work fresh = fetch();
  const std::int64_t start = fresh.window.start;
  EXPECT_EQ(errorMessage([&] { DiaryStore::submit(db, "Atlas", fresh, start, 0, content()); }), badCutoff);
  EXPECT_EQ(errorMessage([&] { DiaryStore::submit(db, "Atlas", fresh, now + 1, 0, content()); }), badCutoff);
  EXPECT_EQ(errorMessage([&] { DiaryStore::submit(db, "Atlas", fresh, start + 1, 0, content("")); }),
            DiaryContent::invalidMessage);
  EXPECT_EQ(errorMessage([&] { DiaryStore::submit(db, "Atlas", fresh, start + 1, 1, content()); },
                         EngineError::Kind::conflict),
            conflict);
  EXPECT_EQ(rows("SELECT count(*) FROM diary_entries"), "[[0]]");

  EXPECT_TRUE(DiaryStore::submit(db, "Atlas", fresh, start + 1, 0, content()));
  EXPECT_EQ(rows("SELECT work_date, window, through, revision, content, edits FROM diary_entries"),
            "[[\"2025-03-10\", \"{\\\"start\\\":" + std::to_string(start) + ",\\\"end\\\":" +
                std::to_string(fresh.window.end) + ",\\\"timezone\\\":\\\"Europe/Rome\\\"}\", " +
                std::to_string(start + 1) +
                R"(, 1, "{\"headline\":\"Shipped it\",\"summary\":\"Summary\"}", "{}"]])");

  // The same content and cutoff again: nothing stored, even with a stale revision.
  EXPECT_FALSE(DiaryStore::submit(db, "Atlas", fetch(), start + 1, 1, content()));
  EXPECT_FALSE(DiaryStore::submit(db, "Atlas", fetch(), start + 1, 0, content()));
  EXPECT_EQ(rows("SELECT revision FROM diary_entries"), "[[1]]");
  // Over a draft: its revision, and a cutoff not before its own.
  EXPECT_EQ(errorMessage([&] { DiaryStore::submit(db, "Atlas", fetch(), start + 1, 0, content("Changed")); },
                         EngineError::Kind::conflict),
            conflict);
  EXPECT_EQ(errorMessage([&] { DiaryStore::submit(db, "Atlas", fetch(), start + 1, 2, content("Changed")); },
                         EngineError::Kind::conflict),
            conflict);
  EXPECT_TRUE(DiaryStore::submit(db, "Atlas", fetch(), start + 1, 1, content("Changed")));
  EXPECT_EQ(rows("SELECT through, revision FROM diary_entries"), "[[" + std::to_string(start + 1) + ", 2]]");
  EXPECT_TRUE(DiaryStore::submit(db, "Atlas", fetch(), now, 2, content("Changed")));
  EXPECT_EQ(errorMessage([&] { DiaryStore::submit(db, "Atlas", fetch(), now - 1, 3, content("Again")); },
                         EngineError::Kind::conflict),
            conflict);
  EXPECT_EQ(rows("SELECT through, revision FROM diary_entries"), "[[" + std::to_string(now) + ", 3]]");
}

TEST_F(DiaryStoreTest, AgentWritesKeepTheStoredWindowAndThePersonsEdits) {
  const std::int64_t morning = at(2025, 3, 10, 12, 0);
  ASSERT_TRUE(DiaryStore::submit(db, "Atlas", *work(routine(), morning, "2025-03-10"), morning, 0, content()));
  auto saved = *DiaryStore::entry(db, "Atlas", "2025-03-10");
  DiaryStore::saveEdits(db, saved, {{"headline", "Mine"}, {"section/Extra", ""}});
  // A later clock would compute another window; the entry keeps its own.
  cutoff("07:00");
  const auto later = *work(routine(), at(2025, 3, 11, 9, 0));
  EXPECT_EQ(later.day.iso(), "2025-03-10");
  EXPECT_EQ(later.window, saved.window);
  ASSERT_TRUE(DiaryStore::submit(db, "Atlas", later, later.through, 1, content("Complete")));
  const auto entry = *DiaryStore::entry(db, "Atlas", "2025-03-10");
  EXPECT_EQ(entry.window, saved.window);
  EXPECT_EQ(entry.edits, (DiaryEdits{{"headline", "Mine"}, {"section/Extra", ""}}));
  EXPECT_EQ(entry.content.headline, "Complete");
  EXPECT_EQ(entry.headline(), "Mine");
  EXPECT_EQ(entry.revision, 2);
  EXPECT_FALSE(entry.early());
  EXPECT_EQ(entry.client, "Acme");
}

TEST_F(DiaryStoreTest, SaveEditsReplacesTheMapOrRefusesAMissingEntry) {
  store("2025-03-10", true);
  auto entry = *DiaryStore::entry(db, "Atlas", "2025-03-10");
  DiaryStore::saveEdits(db, entry, {{"summary", "s"}});
  DiaryStore::saveEdits(db, entry, {{"headline", "h"}});
  EXPECT_EQ(rows("SELECT edits, revision FROM diary_entries"), R"([["{\"headline\":\"h\"}", 1]])");
  db.execute("UPDATE diary_entries SET work_date = '2025-03-11'");
  EXPECT_EQ(errorMessage([&] { DiaryStore::saveEdits(db, entry, {{"summary", "lost?"}}); }, EngineError::Kind::notFound),
            DiaryStore::entryGone);
  EXPECT_EQ(rows("SELECT edits FROM diary_entries"), R"([["{\"headline\":\"h\"}"]])");
}

TEST_F(DiaryStoreTest, ReadersKeepTheDatabaseOrder) {
  for (const std::string project : {"Zeta", "beta", "Atlas", "Ärger", "Beta", "atlas 2", "_tools"}) {
    store("2025-03-10", true, project);
  }
  store("2025-03-12", true, "Zeta");
  store("2025-03-07", true, "Atlas");
  std::vector<std::string> order;
  for (const auto& entry : DiaryStore::entries(db, "2025-03-08", "2025-03-12")) {
    order.push_back(entry.day + " " + entry.project);
  }
  // NOCASE lower-cases ASCII letters only: "_" comes before every folded
  // letter, "Ä" after every ASCII name, and equal folds go by exact name.
  EXPECT_EQ(order, (std::vector<std::string>{"2025-03-12 Zeta", "2025-03-10 _tools", "2025-03-10 Atlas",
                                             "2025-03-10 atlas 2", "2025-03-10 Beta", "2025-03-10 beta",
                                             "2025-03-10 Zeta", "2025-03-10 Ärger"}));
  EXPECT_EQ(DiaryStore::days(db), (std::vector<std::string>{"2025-03-12", "2025-03-10", "2025-03-07"}));
  EXPECT_EQ(DiaryStore::entry(db, "beta", "2025-03-10")->client, std::nullopt);
  EXPECT_EQ(DiaryStore::entry(db, "Beta", "2025-03-10")->client, "Acme");
  EXPECT_EQ(DiaryStore::entry(db, "Atlas", "2025-03-11"), std::nullopt);
}

TEST_F(DiaryStoreTest, UnreadableStoredJSONFailsTheReadNamingTheColumn) {
  store("2025-03-10", false);
  const std::string before = rows("SELECT * FROM diary_entries");
  const std::pair<std::string, std::string> faults[] = {
      {"UPDATE diary_entries SET window = '{\"start\": 1}'",
       R"(Stored diary_entries.window is unreadable: "end" must be an integer)"},
      {"UPDATE diary_entries SET content = '{\"headline\": \"h\"}'",
       R"(Stored diary_entries.content is unreadable: "summary" must be a string)"},
      {"UPDATE diary_entries SET edits = '{\"headline\": null}'",
       R"(Stored diary_entries.edits is unreadable: The edit "headline" must be a string)"},
      {"UPDATE diary_entries SET edits = ''", "Stored diary_entries.edits is unreadable: Invalid JSON: "},
  };
  for (const auto& [sql, message] : faults) {
    db.script("SAVEPOINT fault");
    db.execute(sql);
    const std::string changed = rows("SELECT * FROM diary_entries");
    for (const auto& read : std::vector<std::function<void()>>{
             [&] { DiaryStore::entry(db, "Atlas", "2025-03-10"); },
             [&] { DiaryStore::entries(db, "2025-03-01", "2025-03-31"); },
             [&] { work(routine(), at(2025, 3, 11, 6, 0)); },
             [&] { work(routine(), at(2025, 3, 11, 6, 0), "2025-03-10"); }}) {
      EXPECT_TRUE(errorMessage(read).starts_with(message)) << errorMessage(read);
    }
    EXPECT_EQ(rows("SELECT * FROM diary_entries"), changed);
    db.script("ROLLBACK TO fault; RELEASE fault");
  }
  EXPECT_EQ(rows("SELECT * FROM diary_entries"), before);
}

// Two agents hold the same work; both submit at once, each in its own
// immediate transaction on its own connection to the ledger file.
TEST_F(DiaryStoreTest, ConcurrentSubmissionsOfOneRevisionStoreOnce) {
  const std::int64_t now = at(2025, 3, 11, 6, 0);
  ASSERT_TRUE(DiaryStore::submit(db, "Atlas", *work(routine(), at(2025, 3, 10, 12, 0), "2025-03-10"),
                                 at(2025, 3, 10, 12, 0), 0, content("Draft")));
  DiaryStore::saveEdits(db, *DiaryStore::entry(db, "Atlas", "2025-03-10"), {{"summary", "Mine"}});
  const auto given = *work(routine(), now);
  ASSERT_EQ(given.draft->revision, 1);
  std::latch start(2);
  std::string outcomes[2];
  auto agent = [&](int index) {
    Database connection(path);
    start.arrive_and_wait();
    try {
      connection.transaction(true, [&] {
        // Submissions name their workday, as the agent was given it.
        const auto current = DiaryStore::work(connection, "Atlas", routine(), given.day, now).value();
        DiaryStore::submit(connection, "Atlas", current, given.through, given.draft->revision,
                           content("Agent " + std::to_string(index)));
      });
      outcomes[index] = "stored";
    } catch (const EngineError& error) {
      outcomes[index] = error.message();
    }
  };
  std::thread first(agent, 0);
  std::thread second(agent, 1);
  first.join();
  second.join();
  std::vector<std::string> sorted(std::begin(outcomes), std::end(outcomes));
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{std::string(conflict), "stored"}));
  const auto entry = *DiaryStore::entry(db, "Atlas", "2025-03-10");
  EXPECT_EQ(entry.revision, 2);
  EXPECT_EQ(entry.content.headline, outcomes[0] == "stored" ? "Agent 0" : "Agent 1");
  EXPECT_EQ(entry.edits, (DiaryEdits{{"summary", "Mine"}}));
  EXPECT_FALSE(entry.early());
}

}  // namespace
}  // namespace pendrel
