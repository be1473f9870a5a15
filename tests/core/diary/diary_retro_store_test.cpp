// The retrospective store on a real ledger: due periods and staleness, requests, saves, documents and statistics.
#include "core/diary/diary_retro_store.h"

#include <gtest/gtest.h>

#include "core/diary/diary_store.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/settings.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/core/engine/zone_support.h"
#include "tests/support/engine_errors.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using test::errorMessage;
using Scope = DiaryRetroStore::Scope;

constexpr std::string_view changed = "The retrospective changed. Fetch it again before submitting.";

const TimeZone& rome() {
  static const TimeZone zone = zoneNamed("Europe/Rome");
  return zone;
}

std::int64_t at(int year, int month, int day, int hour, int minute = 0) {
  return TimeZones::calendar(rome()).seconds({year, month, day, hour, minute, 0}) * 1000;
}

DiaryPeriod period(std::string_view key) { return DiaryPeriod::parse(key); }

DiaryRetroContent retroContent(std::string headline) { return {std::move(headline), "Summary", {}, {}, {}, {}, {}, {}}; }

std::string keys(const std::vector<DiaryPeriod>& periods) {
  std::string text;
  for (const auto& p : periods) text += (text.empty() ? "" : " ") + p.key();
  return text;
}

class DiaryRetroStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.script("INSERT INTO projects VALUES ('Atlas', 'Acme', 'billable'), ('Beta', NULL, 'internal'), "
              "('Zeta', 'Zed', 'internal')");
    Store::setSetting(db, "timezone", "Europe/Rome");
  }
  // A complete entry of the day, or its next revision when one is stored.
  void entry(const std::string& day, const std::string& project = "Atlas", const std::string& headline = "") {
    const DiaryWindow window = DiaryStore::clock(db).window(Day::parse(day));
    const DiaryContent content{headline.empty() ? "Entry " + day : headline, "Summary " + day,
                               {}, "Outcome",
                               {}, {},
                               {}, std::vector<DiarySection>{{"Calls", "Call", std::vector<DiarySource>{{"Doc", "https://doc.example"}}}},
                               std::vector<DiarySource>{{"PR", "https://pr.example"}}};
    db.execute("INSERT INTO diary_entries (project, work_date, window, through, revision, content) VALUES (?, ?, ?, ?, 1, ?)\n"
               "ON CONFLICT(project, work_date) DO UPDATE SET revision = revision + 1, content = excluded.content",
               {project, day, window.json().compactText(), window.end, content.json().compactText()});
  }
  // Saves the scope's retrospective of the period with its current revision.
  bool save(const Scope& project, std::string_view key, const std::string& headline, std::int64_t now) {
    const auto stored = DiaryRetroStore::retro(db, project, period(key));
    return DiaryRetroStore::submit(db, project, period(key), stored ? stored->revision : 0, retroContent(headline), now);
  }
  std::string rows(const std::string& sql) { return testing::rows(db, sql); }

  test::TempFolder folder;
  Database db = Schema::open(folder / "ledger.sqlite3");
};

TEST_F(DiaryRetroStoreTest, PeriodsEndOnTheSecondWorkdayAfterTheirLastDay) {
  entry("2026-01-05");
  entry("2026-01-20");
  const Scope atlas = "Atlas";
  EXPECT_EQ(keys(DiaryRetroStore::due(db, atlas, at(2026, 2, 1, 12))), "");
  // 03:00 is still the workday before under the 05:00 cutoff.
  EXPECT_EQ(keys(DiaryRetroStore::due(db, atlas, at(2026, 2, 2, 3))), "");
  EXPECT_EQ(keys(DiaryRetroStore::due(db, atlas, at(2026, 2, 2, 5))), "2026-01");
  EXPECT_EQ(keys(DiaryRetroStore::due(db, atlas, at(2026, 4, 2, 4, 59))), "2026-01");
  EXPECT_EQ(keys(DiaryRetroStore::due(db, atlas, at(2026, 4, 2, 5))), "2026-01 2026-Q1");
  EXPECT_EQ(keys(DiaryRetroStore::due(db, atlas, at(2027, 1, 2, 5))), "2026-01 2026-Q1 2026");
  // Beta has no entries; the combined scope counts Atlas's.
  EXPECT_EQ(keys(DiaryRetroStore::due(db, "Beta", at(2027, 1, 2, 5))), "");
  EXPECT_EQ(keys(DiaryRetroStore::due(db, std::nullopt, at(2027, 1, 2, 5))), "2026-01 2026-Q1 2026");
  const DiaryClock clock = DiaryStore::clock(db);
  EXPECT_FALSE(DiaryRetroStore::ended(period("2026-01"), clock, at(2026, 2, 2, 4, 59)));
  EXPECT_TRUE(DiaryRetroStore::ended(period("2026-01"), clock, at(2026, 2, 2, 5)));
}

TEST_F(DiaryRetroStoreTest, LooksBackAtMostToJanuaryThreeYearsAgo) {
  entry("2019-06-01");
  entry("2022-12-15");
  entry("2023-01-10");
  entry("2025-11-03");
  EXPECT_EQ(keys(DiaryRetroStore::due(db, "Atlas", at(2026, 1, 20, 12))),
            "2023-01 2023-Q1 2023 2025-11 2025-Q4 2025");
  // An unreadable first day means nothing is due.
  db.execute("INSERT INTO diary_entries (project, work_date, window, through, revision, content) "
             "VALUES ('Atlas', '1999-1-1', '{}', 0, 1, '{}')");
  EXPECT_EQ(keys(DiaryRetroStore::due(db, "Atlas", at(2026, 1, 20, 12))), "");
}

TEST_F(DiaryRetroStoreTest, RewritesCascadeToTheLargerPeriods) {
  entry("2026-03-10");
  const std::int64_t now = at(2027, 1, 5, 12);
  const Scope atlas = "Atlas";
  EXPECT_EQ(keys(DiaryRetroStore::due(db, atlas, now)), "2026-03 2026-Q1 2026");
  for (const auto key : {"2026-03", "2026-Q1", "2026"}) ASSERT_TRUE(save(atlas, key, "First", now));
  EXPECT_EQ(keys(DiaryRetroStore::due(db, atlas, now)), "");
  EXPECT_EQ(rows("SELECT period, revision, complete, inputs FROM diary_retros ORDER BY written_at, period"),
            R"([["2026", 1, 1, "1/1 1/1"], ["2026-03", 1, 1, "1/1"], ["2026-Q1", 1, 1, "1/1 1/1"]])");

  // A rewritten entry makes all three stale, smallest first.
  entry("2026-03-10");
  EXPECT_EQ(keys(DiaryRetroStore::due(db, atlas, now)), "2026-03 2026-Q1 2026");
  for (const auto key : {"2026-03", "2026-Q1", "2026"}) ASSERT_TRUE(save(atlas, key, "Second", now));
  EXPECT_EQ(keys(DiaryRetroStore::due(db, atlas, now)), "");
  // A rewritten month leaves itself current and its quarter stale; the quarter then the year.
  ASSERT_TRUE(save(atlas, "2026-03", "Third", now));
  EXPECT_EQ(keys(DiaryRetroStore::due(db, atlas, now)), "2026-Q1");
  ASSERT_TRUE(save(atlas, "2026-Q1", "Third", now));
  EXPECT_EQ(keys(DiaryRetroStore::due(db, atlas, now)), "2026");
  ASSERT_TRUE(save(atlas, "2026", "Third", now));
  EXPECT_EQ(keys(DiaryRetroStore::due(db, atlas, now)), "");
  // Edits change no fingerprint.
  DiaryRetroStore::saveEdits(db, *DiaryRetroStore::retro(db, atlas, period("2026-03")), {{"headline", "Mine"}});
  EXPECT_EQ(keys(DiaryRetroStore::due(db, atlas, now)), "");
  // A retrospective stored before fingerprints were kept is due again.
  db.execute("UPDATE diary_retros SET inputs = '' WHERE period = '2026'");
  EXPECT_EQ(keys(DiaryRetroStore::due(db, atlas, now)), "2026");
  // The combined scope counts the project's retrospectives of the period too.
  EXPECT_EQ(DiaryRetroStore::fingerprint(db, std::nullopt, period("2026")), "1/2 0/0 1/3");
  EXPECT_EQ(DiaryRetroStore::fingerprint(db, atlas, period("2026-Q1")), "1/2 1/3");
}

TEST_F(DiaryRetroStoreTest, RunningPeriodsMayBeRequestedAndWritten) {
  entry("2026-01-12");
  const std::int64_t now = at(2026, 5, 20, 12);
  const Scope atlas = "Atlas";
  DiaryRetroStore::request(db, atlas, period("2026-Q2"), at(2026, 5, 20, 10));
  DiaryRetroStore::request(db, atlas, period("2026-01"), at(2026, 5, 20, 11));
  DiaryRetroStore::request(db, std::nullopt, period("2026-04"), at(2026, 5, 20, 9));
  EXPECT_EQ(keys(DiaryRetroStore::requests(db, atlas)), "2026-Q2 2026-01");
  EXPECT_EQ(DiaryRetroStore::nextWork(db, atlas, now), period("2026-Q2"));
  ASSERT_TRUE(save(atlas, "2026-Q2", "So far", now));
  EXPECT_EQ(rows("SELECT period, complete, inputs FROM diary_retros"), R"([["2026-Q2", 0, "0/0 0/0"]])");
  EXPECT_EQ(keys(DiaryRetroStore::requests(db, atlas)), "2026-01");
  EXPECT_EQ(keys(DiaryRetroStore::requests(db, std::nullopt)), "2026-04");
  // Requesting again moves a request behind the others.
  DiaryRetroStore::request(db, atlas, period("2026-03"), at(2026, 5, 20, 12));
  DiaryRetroStore::request(db, atlas, period("2026-01"), at(2026, 5, 20, 13));
  EXPECT_EQ(keys(DiaryRetroStore::requests(db, atlas)), "2026-03 2026-01");
  db.execute("INSERT INTO diary_requests VALUES ('Atlas', '2026-13', 0)");
  EXPECT_EQ(keys(DiaryRetroStore::requests(db, atlas)), "2026-03 2026-01");
  db.execute("DELETE FROM diary_requests");
  EXPECT_EQ(DiaryRetroStore::nextWork(db, atlas, now), period("2026-01"));
  EXPECT_EQ(DiaryRetroStore::nextWork(db, "Beta", now), std::nullopt);
}

TEST_F(DiaryRetroStoreTest, SubmitChecksStartRevisionAndChanges) {
  entry("2026-03-10");
  const std::int64_t now = at(2026, 4, 10, 12);
  const Scope atlas = "Atlas";
  EXPECT_EQ(errorMessage([&] { DiaryRetroStore::submit(db, atlas, period("2026-05"), 0, retroContent("x"), now); }),
            "This period has not started yet.");
  EXPECT_EQ(errorMessage([&] { DiaryRetroStore::submit(db, atlas, period("2026-03"), 0, retroContent(" "), now); }),
            DiaryContent::invalidMessage);
  EXPECT_EQ(errorMessage([&] { DiaryRetroStore::submit(db, atlas, period("2026-03"), 1, retroContent("x"), now); },
                         EngineError::Kind::conflict),
            changed);
  ASSERT_TRUE(DiaryRetroStore::submit(db, atlas, period("2026-03"), 0, retroContent("March"), now));
  ASSERT_TRUE(DiaryRetroStore::submit(db, atlas, period("2026-03"), 1, retroContent("March 2"), now + 1));
  DiaryRetroStore::saveEdits(db, *DiaryRetroStore::retro(db, atlas, period("2026-03")), {{"summary", "Mine"}});
  // Unchanged content, completeness and inputs: nothing written, whatever the revision.
  EXPECT_FALSE(DiaryRetroStore::submit(db, atlas, period("2026-03"), 0, retroContent("March 2"), now + 2));
  EXPECT_EQ(errorMessage([&] { DiaryRetroStore::submit(db, atlas, period("2026-03"), 0, retroContent("x"), now); },
                         EngineError::Kind::conflict),
            changed);
  // The same content over new inputs is written.
  entry("2026-03-11");
  ASSERT_TRUE(DiaryRetroStore::submit(db, atlas, period("2026-03"), 2, retroContent("March 2"), now + 3));
  const auto stored = *DiaryRetroStore::retro(db, atlas, period("2026-03"));
  EXPECT_EQ(stored.revision, 3);
  EXPECT_EQ(stored.writtenAt, now + 3);
  EXPECT_TRUE(stored.complete);
  EXPECT_EQ(stored.edits, (DiaryEdits{{"summary", "Mine"}}));
  EXPECT_EQ(stored.summary(), "Mine");
  EXPECT_EQ(rows("SELECT inputs FROM diary_retros"), R"([["2/2"]])");
}

TEST_F(DiaryRetroStoreTest, AFailedSubmitLeavesTheRequestAndWritesNothing) {
  entry("2026-03-10");
  const std::int64_t now = at(2026, 4, 10, 12);
  ASSERT_TRUE(save("Atlas", "2026-03", "March", now));
  DiaryRetroStore::request(db, "Atlas", period("2026-03"), now);
  const std::string before = rows("SELECT * FROM diary_retros") + rows("SELECT * FROM diary_requests");
  EXPECT_EQ(errorMessage(
                [&] {
                  db.transaction(true, [&] {
                    DiaryRetroStore::submit(db, "Atlas", period("2026-03"), 7, retroContent("Other"), now);
                  });
                },
                EngineError::Kind::conflict),
            changed);
  EXPECT_EQ(rows("SELECT * FROM diary_retros") + rows("SELECT * FROM diary_requests"), before);
  // An unchanged resubmission answers the request.
  EXPECT_FALSE(db.transaction(true, [&] {
    return DiaryRetroStore::submit(db, "Atlas", period("2026-03"), 7, retroContent("March"), now);
  }));
  EXPECT_EQ(rows("SELECT count(*) FROM diary_requests"), "[[0]]");
}

TEST_F(DiaryRetroStoreTest, ListsNewestFirstAndRefusesUnreadableRows) {
  const std::int64_t now = at(2027, 2, 10, 12);
  for (const auto& [project, key] : std::vector<std::pair<Scope, std::string>>{
           {"Zeta", "2026-03"}, {"Atlas", "2026-11"}, {"Atlas", "2026-03"}, {std::nullopt, "2026-03"},
           {"Beta", "2026-03"}, {"Atlas", "2026-Q1"}}) {
    db.execute("INSERT INTO diary_retros (project, period, revision, content, written_at, complete) VALUES (?, ?, 1, ?, ?, 1)",
               {project, key, retroContent(key).json().compactText(), now});
  }
  auto listed = [&](const Scope& project, bool combined) {
    std::string text;
    for (const auto& retro : DiaryRetroStore::retros(db, DiaryPeriod::Kind::month, project, combined)) {
      text += (text.empty() ? "" : " ") + retro.id();
    }
    return text;
  };
  // Equal periods keep the database's order (insertion order here).
  EXPECT_EQ(listed(std::nullopt, false), "Atlas/2026-11 Zeta/2026-03 Atlas/2026-03 Beta/2026-03");
  EXPECT_EQ(listed(std::nullopt, true), "/2026-03");
  EXPECT_EQ(listed("Atlas", true), "Atlas/2026-11 Atlas/2026-03");

  db.execute("UPDATE diary_retros SET period = '2026-3' WHERE project = 'Beta'");
  EXPECT_EQ(errorMessage([&] { listed(std::nullopt, false); }), DiaryPeriod::invalidMessage);
  EXPECT_EQ(listed("Atlas", false), "Atlas/2026-11 Atlas/2026-03");
  db.execute("UPDATE diary_retros SET content = '{\"headline\": 1}' WHERE project = 'Zeta'");
  EXPECT_EQ(errorMessage([&] { DiaryRetroStore::retro(db, "Zeta", period("2026-03")); }),
            R"(Stored diary_retros.content is unreadable: "headline" must be a string)");
  db.execute("UPDATE diary_retros SET edits = '[]' WHERE project = 'Atlas'");
  EXPECT_EQ(errorMessage([&] { DiaryRetroStore::retros(db, DiaryPeriod::Kind::month, "Atlas", false); }),
            "Stored diary_retros.edits is unreadable: A diary edits map must be a JSON object");

  const auto combined = *DiaryRetroStore::retro(db, std::nullopt, period("2026-03"));
  db.execute("DELETE FROM diary_retros WHERE project IS NULL");
  EXPECT_EQ(errorMessage([&] { DiaryRetroStore::saveEdits(db, combined, {{"headline", "h"}}); }, EngineError::Kind::notFound),
            DiaryRetroStore::retroGone);
}

TEST_F(DiaryRetroStoreTest, Briefs) {
  EXPECT_EQ(DiaryRetroStore::brief(db, std::nullopt), DiaryRetroStore::briefTemplate);
  EXPECT_TRUE(DiaryRetroStore::briefTemplate.starts_with("Retrospective. Look back over this period"));
  EXPECT_TRUE(DiaryRetroStore::briefTemplate.ends_with("keep each project short."));
  Store::setSetting(db, "diary_retro_brief", " \n");
  EXPECT_EQ(DiaryRetroStore::brief(db, std::nullopt), DiaryRetroStore::briefTemplate);
  Store::setSetting(db, "diary_retro_brief", " Combined ");
  EXPECT_EQ(DiaryRetroStore::brief(db, std::nullopt), " Combined ");
  EXPECT_EQ(DiaryRetroStore::brief(db, "Atlas"), DiaryRetroStore::briefTemplate);
  DiaryRoutine routine{UUID::random(), DiaryAgent::codex, "", std::nullopt, "2026-01-01", "   "};
  DiaryStore::saveRoutine(db, "Atlas", routine);
  EXPECT_EQ(DiaryRetroStore::brief(db, "Atlas"), DiaryRetroStore::briefTemplate);
  routine.retroBrief = "Keep it short ";
  DiaryStore::saveRoutine(db, "Atlas", routine);
  EXPECT_EQ(DiaryRetroStore::brief(db, "Atlas"), "Keep it short ");
}

TEST_F(DiaryRetroStoreTest, InputDocuments) {
  entry("2026-01-07", "Atlas");
  entry("2026-01-05", "Atlas");
  entry("2026-01-05", "Beta");
  entry("2026-02-03", "Atlas");
  entry("2026-04-02", "Atlas");
  const std::int64_t now = at(2027, 1, 5, 12);
  DiaryStore::saveEdits(db, *DiaryStore::entry(db, "Atlas", "2026-01-05"), {{"headline", "Edited"}, {"outcomes", ""}});
  ASSERT_TRUE(save("Atlas", "2026-01", "January", now));
  ASSERT_TRUE(save("Atlas", "2026-03", "March", now));
  ASSERT_TRUE(save("Atlas", "2026-04", "April", now));
  ASSERT_TRUE(save("Beta", "2026", "Beta year", now));

  EXPECT_EQ(DiaryRetroStore::inputs(db, "Atlas", period("2026-01")).pythonText(std::nullopt),
            R"({"entries": [{"work_date": "2026-01-05", "project": "Atlas", "headline": "Edited", "summary": "Summary 2026-01-05", )"
            R"("details": [{"title": "Calls", "text": "Call"}], "sources": [{"title": "PR", "url": "https://pr.example"}, )"
            R"({"title": "Doc", "url": "https://doc.example"}]}, {"work_date": "2026-01-07", "project": "Atlas", )"
            R"("headline": "Entry 2026-01-07", "summary": "Summary 2026-01-07", "details": [{"title": "What changed", "text": "Outcome"}, )"
            R"({"title": "Calls", "text": "Call"}], "sources": [{"title": "PR", "url": "https://pr.example"}, )"
            R"({"title": "Doc", "url": "https://doc.example"}]}]})");
  EXPECT_EQ(DiaryRetroStore::inputs(db, "Atlas", period("2025-01")).pythonText(std::nullopt), R"({"entries": []})");
  // Combined: short entries, one day's projects in reverse name order, and the project retrospectives.
  EXPECT_EQ(DiaryRetroStore::inputs(db, std::nullopt, period("2026-01")).pythonText(std::nullopt),
            R"({"entries": [{"work_date": "2026-01-05", "project": "Beta", "headline": "Entry 2026-01-05", "summary": "Summary 2026-01-05"}, )"
            R"({"work_date": "2026-01-05", "project": "Atlas", "headline": "Edited", "summary": "Summary 2026-01-05"}, )"
            R"({"work_date": "2026-01-07", "project": "Atlas", "headline": "Entry 2026-01-07", "summary": "Summary 2026-01-07"}], )"
            R"("project_retros": [{"project": "Atlas", "period": "2026-01", "label": "Jan 2026", "in_progress": false, )"
            R"("headline": "January", "summary": "Summary", "details": [], "sources": []}]})");
  EXPECT_EQ(DiaryRetroStore::inputs(db, std::nullopt, period("2026")).pythonText(std::nullopt),
            R"({"parts": [{"period": "2026-Q1", "label": "Q1 2026", "retro": null, "parts": [{"period": "2026-01", "label": "Jan 2026", "retro": null, )"
            R"("entries": [{"work_date": "2026-01-05", "project": "Beta", "headline": "Entry 2026-01-05", "summary": "Summary 2026-01-05"}, )"
            R"({"work_date": "2026-01-05", "project": "Atlas", "headline": "Edited", "summary": "Summary 2026-01-05"}, )"
            R"({"work_date": "2026-01-07", "project": "Atlas", "headline": "Entry 2026-01-07", "summary": "Summary 2026-01-07"}]}, )"
            R"({"period": "2026-02", "label": "Feb 2026", "retro": null, "entries": [{"work_date": "2026-02-03", "project": "Atlas", )"
            R"("headline": "Entry 2026-02-03", "summary": "Summary 2026-02-03"}]}, {"period": "2026-03", "label": "Mar 2026", "retro": null, "entries": []}]}, )"
            R"({"period": "2026-Q2", "label": "Q2 2026", "retro": null, "parts": [{"period": "2026-04", "label": "Apr 2026", "retro": null, )"
            R"("entries": [{"work_date": "2026-04-02", "project": "Atlas", "headline": "Entry 2026-04-02", "summary": "Summary 2026-04-02"}]}, )"
            R"({"period": "2026-05", "label": "May 2026", "retro": null, "entries": []}, {"period": "2026-06", "label": "Jun 2026", "retro": null, "entries": []}]}, )"
            R"({"period": "2026-Q3", "label": "Q3 2026", "retro": null, "parts": [{"period": "2026-07", "label": "Jul 2026", "retro": null, "entries": []}, )"
            R"({"period": "2026-08", "label": "Aug 2026", "retro": null, "entries": []}, {"period": "2026-09", "label": "Sep 2026", "retro": null, "entries": []}]}, )"
            R"({"period": "2026-Q4", "label": "Q4 2026", "retro": null, "parts": [{"period": "2026-10", "label": "Oct 2026", "retro": null, "entries": []}, )"
            R"({"period": "2026-11", "label": "Nov 2026", "retro": null, "entries": []}, {"period": "2026-12", "label": "Dec 2026", "retro": null, "entries": []}]}], )"
            R"("project_retros": [{"project": "Beta", "period": "2026", "label": "2026", "in_progress": false, "headline": "Beta year", )"
            R"("summary": "Summary", "details": [], "sources": []}]})");
  // A project's year: Q1 missing holds January's retrospective and February's entries; Q2 missing holds April's.
  const JSON year = DiaryRetroStore::inputs(db, "Atlas", period("2026"));
  const JSON& q1 = (*year["parts"].arrayValue())[0];
  EXPECT_EQ((*q1["parts"].arrayValue())[0]["headline"], JSON("January"));
  EXPECT_EQ((*q1["parts"].arrayValue())[1]["entries"].pythonText(std::nullopt),
            R"([{"work_date": "2026-02-03", "project": "Atlas", "headline": "Entry 2026-02-03", "summary": "Summary 2026-02-03"}])");
  EXPECT_EQ((*q1["parts"].arrayValue())[2]["label"], JSON("Mar 2026"));
  EXPECT_EQ((*q1["parts"].arrayValue())[2]["in_progress"], JSON(false));
  const JSON& q2 = (*year["parts"].arrayValue())[1];
  EXPECT_EQ((*q2["parts"].arrayValue())[0]["headline"], JSON("April"));
  EXPECT_EQ(year["project_retros"], JSON());
}

TEST_F(DiaryRetroStoreTest, RetroJSONAppliesEdits) {
  DiaryRetroContent content = retroContent("Agent");
  content.highlights = "- One";
  content.sections = std::vector<DiarySection>{{"Risks", "r", std::vector<DiarySource>{{"A", "https://a.example"}}}};
  content.sources = std::vector<DiarySource>{{"B", "https://b.example"}};
  const DiaryRetro retro{"Atlas", period("2026-Q1"), 2, content, {{"highlights", ""}, {"headline", "Mine"}}, 5, false};
  EXPECT_EQ(DiaryRetroStore::retroJSON(retro).pythonText(std::nullopt),
            R"({"project": "Atlas", "period": "2026-Q1", "label": "Q1 2026", "in_progress": true, "headline": "Mine", )"
            R"("summary": "Summary", "details": [{"title": "Risks", "text": "r"}], )"
            R"("sources": [{"title": "A", "url": "https://a.example"}, {"title": "B", "url": "https://b.example"}]})");
}

TEST_F(DiaryRetroStoreTest, StatsCountBetweenCalendarMidnights) {
  entry("2026-03-02", "Atlas");
  entry("2026-03-31", "Atlas");
  entry("2026-03-31", "Beta");
  auto block = [&](std::int64_t start, std::int64_t end, const Scope& project, int ignored = 0) {
    static int id = 0;
    db.execute("INSERT INTO focus_blocks (id, app_id, app_name, started_at, ended_at, closed, project, ignored) "
               "VALUES (?, 'app', 'App', ?, ?, 1, ?, ?)",
               {"b" + std::to_string(++id), start, end, project, ignored});
  };
  block(at(2026, 3, 31, 23), at(2026, 4, 1, 1), "Atlas");                       // one hour inside March
  block(at(2026, 2, 28, 23, 30), at(2026, 3, 1, 0, 6), "Atlas");                // six minutes inside
  block(at(2026, 3, 10, 9), at(2026, 3, 10, 10), "Atlas", 1);                   // ignored
  block(at(2026, 3, 10, 9), at(2026, 3, 10, 10), std::nullopt);                 // no project
  block(at(2026, 3, 11, 9), at(2026, 3, 11, 9, 30), "Zeta");                    // no diary entry
  db.execute("INSERT INTO entries (id, kind, at, millis, project) VALUES ('r1', 'runtime', ?, 5580000, 'Beta'), "
             "('r2', 'runtime', ?, 999999, NULL), ('r3', 'usage', ?, 999999, 'Beta'), ('r4', 'runtime', ?, 999999, 'Beta')",
             {at(2026, 3, 5, 12), at(2026, 3, 5, 12), at(2026, 3, 5, 12), at(2026, 4, 1, 0)});
  EXPECT_EQ(DiaryRetroStore::stats(db, "Atlas", period("2026-03")).pythonText(std::nullopt),
            R"({"from": "2026-03-01", "to_exclusive": "2026-04-01", "active_days": 2, "entries": 2, "your_hours": 1.1, "agent_hours": 0.0})");
  EXPECT_EQ(DiaryRetroStore::stats(db, std::nullopt, period("2026-03")).pythonText(std::nullopt),
            R"({"from": "2026-03-01", "to_exclusive": "2026-04-01", "active_days": 2, "entries": 3, "your_hours": 1.6, )"
            R"("agent_hours": 1.6, "by_project": [{"project": "Atlas", "client": "Acme", "active_days": 2, "entries": 2, )"
            R"("your_hours": 1.1, "agent_hours": 0.0}, {"project": "Beta", "client": null, "active_days": 1, "entries": 1, )"
            R"("your_hours": 0.0, "agent_hours": 1.6}]})");
  // The block across midnight gives April its other hour; hours stay doubles.
  EXPECT_EQ(DiaryRetroStore::stats(db, "Atlas", period("2026-04")).pythonText(std::nullopt),
            R"({"from": "2026-04-01", "to_exclusive": "2026-05-01", "active_days": 0, "entries": 0, "your_hours": 1.0, "agent_hours": 0.0})");
  EXPECT_EQ(DiaryRetroStore::stats(db, std::nullopt, period("2025")).pythonText(std::nullopt),
            R"({"from": "2025-01-01", "to_exclusive": "2026-01-01", "active_days": 0, "entries": 0, "your_hours": 0.0, )"
            R"("agent_hours": 0.0, "by_project": []})");
}

}  // namespace
}  // namespace pendrel
