// Timeline rows of recorded blocks and Toggl time, their order, and the week timeline in zones with clock changes.
#include "core/tracking/timeline.h"
#include "core/engine/ledger/toggl_intervals.h"

#include <gtest/gtest.h>

#include "core/engine/base/day.h"
#include "core/engine/ledger/settings.h"
#include "core/engine/base/values.h"
#include "tests/core/tracking/focus_ledger.h"
#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

using test::idA;
using test::idB;
using test::idC;
using test::hour;
using test::minute;


// 2024-06-03T00:00:00Z, a Monday.
constexpr std::int64_t monday = 1717372800000;
constexpr std::int64_t day = 24 * hour;

class TimelineTest : public test::FocusLedger {
 protected:
  void addBlock(const std::string& id, std::int64_t startedAt, std::int64_t endedAt, const char* project = "NULL",
                int ignored = 0, int closed = 1) {
    db.execute("INSERT INTO focus_blocks VALUES (?, 'com.apple.Terminal', 'Terminal', ?, ?, ?, " +
                   std::string(project) + ", ?)",
               {id, startedAt, endedAt, closed, ignored});
  }

  // Per day: its text, its length in hours, its blocks as id@start-end in
  // minutes from the day's start, and its runtime.
  std::string week(const std::optional<std::string>& dayText) {
    const JSON document = Focus::weekTimeline(db, dayText);
    std::string text = *document["timezone"].stringValue();
    for (const JSON& d : *document["days"].arrayValue()) {
      const std::int64_t start = *d["day_start"].intValue();
      text += "\n" + *d["day"].stringValue() + " " +
              std::to_string((*d["day_end"].intValue() - start) / minute / 60.0).substr(0, 4) + "h";
      for (const JSON& row : *d["blocks"].arrayValue()) {
        text += " " + row["id"].stringValue()->substr(0, 2) + "@" +
                std::to_string((*row["started_at"].intValue() - start) / minute) + "-" +
                std::to_string((*row["ended_at"].intValue() - start) / minute);
      }
      text += " runtime " + std::to_string(*d["agent_runtime_millis"].intValue());
      if (d["agents"] != JSON::array()) text += " agents!";
    }
    return text;
  }
};

TEST_F(TimelineTest, RecordedRowsCarryTheirContextInKeyOrder) {
  addBlock(idA, monday, monday + hour, "'Website'");
  db.script("INSERT INTO focus_matches VALUES ('" + idA + "', 'domain', 'shop.test', 'billing');"
            "INSERT INTO focus_github VALUES ('" + idA + "', 'octo/repo', 12);"
            "INSERT INTO focus_clients VALUES ('" + idA + "', 'Globex');"
            "INSERT INTO focus_context VALUES ('" + idA + "', 'T0123', 'Acme Corp', 'Default');"
            "INSERT INTO focus_details VALUES ('" + idA + "', 'b', 'https://b.test/', 50), ('" + idA +
            "', 'a', 'https://z.test/', 50), ('" + idA + "', '', 'https://a.test/', 50), ('" + idA +
            "', 'c', '', 10);");
  EXPECT_EQ(Focus::timelineBlocks(db, monday - hour, monday + 30 * minute).pythonText(std::nullopt),
            R"([{"id": ")" + idA + R"(", "app_id": "com.apple.Terminal", "app_name": "Terminal", )"
            R"("started_at": 1717372800000, "ended_at": 1717374600000, "closed": true, "project": "Website", )"
            R"("ignored": false, "keyword": "shop.test", "tag": "billing", "client": "Acme", )"
            R"("github_repo": "octo/repo", "github_pr": 12, "slack_workspace_id": "T0123", )"
            R"("slack_workspace": "Acme Corp", "chrome_profile_id": "Default", "main_title": "a", )"
            R"("main_address": "https://a.test/", "time_source": "automatic"}])");
}

TEST_F(TimelineTest, ClientsDependOnTheBlocksState) {
  addBlock(idA, monday, monday + 1, "'Research'");
  addBlock(idB, monday + 1, monday + 2);
  addBlock(idC, monday + 2, monday + 3, "NULL", 1, 0);
  for (const auto& id : {idA, idB, idC}) db.execute("INSERT INTO focus_clients VALUES (?, 'Acme')", {id});
  std::string text;
  const JSON rows = Focus::timelineBlocks(db, monday, monday + day);
  for (const JSON& row : *rows.arrayValue()) {
    text += row["client"].pythonText(std::nullopt) + " " + row["closed"].pythonText(std::nullopt) + " " +
            row["ignored"].pythonText(std::nullopt) + " " + row["keyword"].pythonText(std::nullopt) + ";";
  }
  EXPECT_EQ(text, "null false true null;\"Acme\" true false null;\"Globex\" true false null;");
}

TEST_F(TimelineTest, TogglRowsHaveTheirOwnKeysAndNoClient) {
  db.execute("INSERT INTO toggl_time VALUES (77, 5, 900, 'Research', ?, ?)", {monday - hour, monday + hour});
  addBlock(idB, monday + 10 * minute, monday + 20 * minute);
  const JSON rows = Focus::timelineBlocks(db, monday, monday + day);
  ASSERT_EQ(rows.arrayValue()->size(), 2u);
  EXPECT_EQ((*rows.arrayValue())[0]["id"], JSON(idB));
  EXPECT_EQ((*rows.arrayValue())[1].pythonText(std::nullopt),
            R"({"id": "toggl:5:77", "project": "Research", "started_at": 1717372800000, )"
            R"("ended_at": 1717376400000, "app_id": null, "app_name": "Toggl Track", "closed": true, )"
            R"("ignored": false, "keyword": null, "tag": null, "github_repo": null, "github_pr": null, )"
            R"("slack_workspace_id": null, "slack_workspace": null, "chrome_profile_id": null, )"
            R"("main_title": null, "main_address": null, "time_source": "toggl"})");
  const auto intervals = Focus::togglIntervals(db, monday + 30 * minute, monday + 40 * minute);
  ASSERT_EQ(intervals.size(), 1u);
  EXPECT_EQ(intervals[0].object().pythonText(std::nullopt),
            R"({"id": "toggl:5:77", "project": "Research", "started_at": 1717374600000, "ended_at": 1717375200000})");
}

TEST_F(TimelineTest, RowsOverlappingTheRangeOnlyAndNewestFirst) {
  addBlock(idC, monday, monday + 10);
  addBlock(idA, monday, monday + 20);
  addBlock(idB, monday + 5, monday + 30);
  addBlock("dd", monday - 10, monday);
  addBlock("ee", monday + 30, monday + 40);
  std::string ids;
  const JSON rows = Focus::timelineBlocks(db, monday, monday + 30);
  for (const JSON& row : *rows.arrayValue()) {
    ids += row["id"].stringValue()->substr(0, 2) + " ";
  }
  EXPECT_EQ(ids, "7c 0f c5 ");
}

// Blocks are looked up near the range, as far as the longest block reaches:
// one stored by hand across eighty days is found for an hour in its middle,
// and each block keeps its own details and context.
TEST_F(TimelineTest, FindsBlocksLongerThanAnyRangeWithTheirOwnDetails) {
  EXPECT_EQ(Focus::timelineBlocks(db, monday, monday + hour), JSON::array());
  addBlock(idA, monday - 40 * day, monday + 40 * day);
  addBlock(idB, monday + minute, monday + 2 * minute);
  addBlock(idC, monday + 50 * day, monday + 50 * day + minute);
  db.script("INSERT INTO focus_details VALUES ('" + idA + "', 'Long', '', 5), ('" + idB + "', 'Short', '', 9), ('" +
            idB + "', 'Shorter', '', 1), ('" + idC + "', 'Later', '', 99);"
            "INSERT INTO focus_matches VALUES ('" + idB + "', 'window', 'short', NULL);");
  std::string text;
  const JSON rows = Focus::timelineBlocks(db, monday, monday + hour);
  for (const JSON& row : *rows.arrayValue()) {
    text += row["id"].stringValue()->substr(0, 2) + " " + row["main_title"].pythonText(std::nullopt) + " " +
            row["keyword"].pythonText(std::nullopt) + " " +
            std::to_string((*row["ended_at"].intValue() - *row["started_at"].intValue()) / minute) + ";";
  }
  EXPECT_EQ(text, "7c \"Short\" \"short\" 1;0f \"Long\" null 60;");
}

TEST_F(TimelineTest, SortsNewestFirstThenByID) {
  const JSON rows = JSON::array({JSON::object({{"id", "b"}, {"started_at", 5}, {"n", 1}}),
                                 JSON::object({{"id", "a"}, {"started_at", 5}}),
                                 JSON::object({{"id", "z"}, {"started_at", "late"}}),
                                 JSON::object({{"started_at", 0}}),
                                 JSON::object({{"id", "b"}, {"started_at", 5.0}, {"n", 2}}),
                                 JSON::object({{"id", "B"}, {"started_at", 9}})});
  EXPECT_EQ(Focus::sortedNewestFirst(rows).pythonText(std::nullopt),
            R"([{"id": "B", "started_at": 9}, {"id": "a", "started_at": 5}, {"id": "b", "started_at": 5, "n": 1}, )"
            R"({"id": "b", "started_at": 5.0, "n": 2}, {"started_at": 0}, {"id": "z", "started_at": "late"}])");
}

TEST_F(TimelineTest, WeeksRunMondayToSunday) {
  addBlock("aa", monday + 23 * hour + 30 * minute, monday + day + 30 * minute);
  addBlock("bb", monday + 6 * day + hour, monday + 6 * day + 2 * hour, "'Website'", 0, 0);
  addBlock("cc", monday - hour, monday + minute, "NULL", 1);
  addBlock("dd", monday + 7 * day, monday + 7 * day + hour);
  db.execute("INSERT INTO entries (id, kind, at, millis) VALUES ('r1', 'runtime', ?, 90000000), "
             "('r2', 'runtime', ?, 5), ('r3', 'runtime', ?, 7), ('r4', 'runtime', ?, 11), ('x', 'human', ?, 13)",
             {monday + day - 1, monday + day, monday + 7 * day, monday - 1, monday + day});
  const std::string expected =
      "UTC"
      "\n2024-06-03 24.0h aa@1410-1440 cc@0-1 runtime 90000000"
      "\n2024-06-04 24.0h aa@0-30 runtime 5"
      "\n2024-06-05 24.0h runtime 0"
      "\n2024-06-06 24.0h runtime 0"
      "\n2024-06-07 24.0h runtime 0"
      "\n2024-06-08 24.0h runtime 0"
      "\n2024-06-09 24.0h bb@60-120 runtime 0";
  EXPECT_EQ(week("2024-06-09"), expected);
  EXPECT_EQ(week("2024-06-03"), expected);
  EXPECT_EQ(week("2024-06-05"), expected);
  EXPECT_EQ(week("2024-06-10").substr(0, 38), "UTC\n2024-06-10 24.0h dd@0-60 runtime 7");
}

TEST_F(TimelineTest, WeeksAcrossClockChangesAndInAHalfHourZone) {
  Store::setSetting(db, "timezone", "Europe/Berlin");
  // 2024-03-30T23:30 to 2024-03-31T00:30 in Berlin (UTC+1).
  addBlock("aa", 1711837800000, 1711841400000);
  EXPECT_EQ(week("2024-03-27"),
            "Europe/Berlin"
            "\n2024-03-25 24.0h runtime 0\n2024-03-26 24.0h runtime 0\n2024-03-27 24.0h runtime 0"
            "\n2024-03-28 24.0h runtime 0\n2024-03-29 24.0h runtime 0"
            "\n2024-03-30 24.0h aa@1410-1440 runtime 0"
            "\n2024-03-31 23.0h aa@0-30 runtime 0");
  EXPECT_EQ(week("2024-10-21").substr(week("2024-10-21").rfind('\n') + 1), "2024-10-27 25.0h runtime 0");

  Store::setSetting(db, "timezone", "Asia/Kolkata");
  const JSON document = Focus::weekTimeline(db, "2024-06-05");
  EXPECT_EQ((*document["days"].arrayValue())[0]["day_start"], JSON(1717353000000));
  EXPECT_EQ((*document["days"].arrayValue())[6]["day_end"], JSON(1717957800000));
}

TEST_F(TimelineTest, TheWeekDocumentHasItsKeysInOrder) {
  Store::setSetting(db, "timezone", "Asia/Kolkata");
  const JSON document = Focus::weekTimeline(db, "2024-06-05");
  ASSERT_EQ(document.pairs()->size(), 2u);
  EXPECT_EQ(document.pairs()->front().first, "timezone");
  EXPECT_EQ(document["timezone"], JSON("Asia/Kolkata"));
  ASSERT_EQ(document["days"].arrayValue()->size(), 7u);
  EXPECT_EQ(document["days"].arrayValue()->front().pythonText(std::nullopt),
            R"({"day": "2024-06-03", "day_start": 1717353000000, "day_end": 1717439400000, "blocks": [], )"
            R"("agents": [], "agent_runtime_millis": 0})");
}

TEST_F(TimelineTest, TodaysWeekHoldsToday) {
  const JSON document = Focus::weekTimeline(db, std::nullopt);
  const std::string today = Day::local(Values::nowMillis(), TimeZone::utc()).iso();
  bool found = false;
  for (const JSON& d : *document["days"].arrayValue()) found = found || d["day"] == JSON(today);
  EXPECT_TRUE(found) << today;
}

TEST_F(TimelineTest, RefusesBadDaysAndUnknownZones) {
  EXPECT_EQ(test::errorMessage([&] { Focus::weekTimeline(db, ""); }), "Invalid isoformat string: ''");
  EXPECT_EQ(test::errorMessage([&] { Focus::weekTimeline(db, "2023-02-29"); }), "day is out of range for month");
  Store::setSetting(db, "timezone", "Mars/Olympus");
  EXPECT_EQ(test::errorMessage([&] { Focus::weekTimeline(db, "2024-06-05"); }), "Unknown time zone: Mars/Olympus");
}

}  // namespace
}  // namespace pendrel
