// Day timeline: the day document's keys and bounds, agent totals, blocks across midnight and days of clock changes.
#include "core/billing/day_timeline.h"

#include <gtest/gtest.h>

#include "core/engine/base/day.h"
#include "tests/core/billing/desktop_ledger.h"

namespace pendrel {
namespace {

constexpr std::int64_t minute = 60000;
const std::string blockA = "0f8fad5b-d9cb-469f-a165-70867728950e";
const std::string blockB = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

class DayTimelineTest : public test::DesktopLedger {
 protected:
  void SetUp() override {
    ledger("EUR", "Europe/Berlin");
    project("Site", "Acme");
    terms({{"project", "Site"}, {"human_rate", "60"}, {"agent_mode", "time"}, {"agent_rate", "30"}});
  }
  JSON day(const std::string& text, bool human = false) {
    return call("get_day", JSON::object({{"day", text}, {"with_human_time", human}}));
  }
};

TEST_F(DayTimelineTest, TheDayDocument) {
  block(blockA, at("2025-06-03T09:00"), at("2025-06-03T09:30"), "Site");
  insert("h1", "human", at("2025-06-03T10:00"), ", project, millis, label", ", 'Site', 900000, 'call'");
  insert("r1", "runtime", at("2025-06-03T11:00"), ", provider, session, folder, project, millis, label",
         ", 'codex', 'A', '/a', 'Site', 600000, 'turn elapsed'");
  insert("u1", "usage", at("2025-06-03T11:05"), ", provider, session, folder, project, input, output",
         ", 'codex', 'A', '/b', 'Site', 100, 20");
  // At one instant entries come by id: the runtime row first, its folder the thread's.
  insert("u2", "usage", at("2025-06-03T12:00"), ", provider, session, folder, input", ", 'claude', 'C', '/c', 7");
  insert("r2", "runtime", at("2025-06-03T12:00"), ", provider, session, folder", ", 'claude', 'C', '/d'");
  const JSON document = day("2025-06-03");
  EXPECT_EQ(document.pythonText(std::nullopt),
            R"({"day": "2025-06-03", "timezone": "Europe/Berlin", "day_start": 1748901600000, )"
            R"("day_end": 1748988000000, "blocks": [{"id": "0f8fad5b-d9cb-469f-a165-70867728950e", )"
            R"("app_id": "com.apple.Terminal", "app_name": "Terminal", "started_at": 1748934000000, )"
            R"("ended_at": 1748935800000, "closed": true, "project": "Site", "ignored": false, "keyword": null, )"
            R"("tag": null, "client": "Acme", "github_repo": null, "github_pr": null, "slack_workspace_id": null, )"
            R"("slack_workspace": null, "chrome_profile_id": null, "main_title": null, "main_address": null, )"
            R"("time_source": "automatic"}], "agents": [{"provider": "codex", "project": "Site", "folder": null, )"
            R"("client": "Acme", "tokens": 120, "runtime_millis": 600000, "runtime_method": "turn elapsed"}, )"
            R"({"provider": "claude", "project": null, "folder": "/d", "client": null, "tokens": 0, )"
            R"("runtime_millis": 0, "runtime_method": null}, {"provider": "claude", "project": null, )"
            R"("folder": "/c", "client": null, "tokens": 7, "runtime_millis": null, "runtime_method": null}], )"
            R"("agent_threads": [{"id": "claude:C", "provider": "claude", "session": "C", "project": null, )"
            R"("client": null, "folder": "/d", "branch": null, "runs": [{"started_at": 1748944800000, )"
            R"("ended_at": 1748944860000, "tokens": 7}], "started_at": 1748944800000, "ended_at": 1748944860000, )"
            R"("tokens": 7, "runtime_millis": 60000, "lane": 0}, {"id": "codex:A", "provider": "codex", )"
            R"("session": "A", "project": "Site", "client": "Acme", "folder": "/a", "branch": null, "runs": )"
            R"([{"started_at": 1748941200000, "ended_at": 1748941800000, "tokens": 120}], "started_at": )"
            R"(1748941200000, "ended_at": 1748941800000, "tokens": 120, "runtime_millis": 600000, "lane": 0}], )"
            R"("billing": {"you": [{"project": "Site", "client": "Acme", "started_at": 1748934000000, "ended_at": )"
            R"(1748935800000, "billed_millis": 1800000, "amount": "30.00", "lane": 0}, {"project": "Site", "client": )"
            R"("Acme", "started_at": 1748937600000, "ended_at": 1748938500000, "billed_millis": 900000, "amount": )"
            R"("15.00", "lane": 0}], "ai": [{"project": "Site", )"
            R"("client": "Acme", "started_at": 1748941200000, "ended_at": 1748941800000, "billed_millis": 600000, )"
            R"("threads": 1, "agent_mode": "time", "amount": "5.00", "lane": 0}]}})");
  EXPECT_EQ(test::DesktopLedger::keys(document), "day timezone day_start day_end blocks agents agent_threads billing");
  // Human time: the manual entry and the recorded block of a project.
  const JSON human = day("2025-06-03", true);
  EXPECT_EQ(human["logged_human_millis"], JSON(2700000));
  EXPECT_EQ(test::DesktopLedger::keys(human),
            "day timezone day_start day_end blocks agents agent_threads billing logged_human_millis");

  EXPECT_EQ(command({"focus", "timeline", "--day", "2025-06-03", "--with-human-time"}), human.pythonText(2) + "\n");
  EXPECT_EQ(tool("get_day", R"({"day": "2025-06-03"})"), document);
  EXPECT_EQ(program({"focus", "timeline", "--day", "2025-06-03"}, 0), document.pythonText(2) + "\n");
}

TEST_F(DayTimelineTest, AnEmptyDayAndToday) {
  EXPECT_EQ(day("2025-06-04", true).pythonText(std::nullopt),
            R"({"day": "2025-06-04", "timezone": "Europe/Berlin", "day_start": 1748988000000, )"
            R"("day_end": 1749074400000, "blocks": [], "agents": [], "agent_threads": [], )"
            R"("billing": {"you": [], "ai": []}, "logged_human_millis": 0})");
  const std::string before = Day::local(Values::nowMillis(), Store::timezone(db)).iso();
  const JSON current = call("get_day")["day"];
  const std::string after = Day::local(Values::nowMillis(), Store::timezone(db)).iso();
  EXPECT_TRUE(current == JSON(before) || current == JSON(after)) << current.pythonText(std::nullopt);
}

TEST_F(DayTimelineTest, DaysOfClockChangesAndABlockAcrossMidnight) {
  const auto hours = [&](const char* text) {
    const JSON document = day(text);
    return (*document["day_end"].intValue() - *document["day_start"].intValue()) / (60 * minute);
  };
  EXPECT_EQ(hours("2025-03-30"), 23);
  EXPECT_EQ(hours("2025-10-26"), 25);
  EXPECT_EQ(day("2025-03-30")["day_start"], JSON(1743289200000));
  EXPECT_EQ(day("2025-10-26")["day_start"], JSON(1761429600000));

  // 23:30 to 00:30 local on the night of the autumn change: half an hour on each day.
  block(blockB, at("2025-10-25T23:30"), at("2025-10-26T00:30"), "Site");
  insert("r1", "runtime", at("2025-10-25T23:50"), ", provider, session, project, millis",
         ", 'codex', 'N', 'Site', 1200000");
  const auto blocks = [&](const char* text) {
    std::string spans;
    const JSON document = day(text);
    for (const JSON& row : *document["blocks"].arrayValue()) {
      spans += std::to_string((*row["ended_at"].intValue() - *row["started_at"].intValue()) / minute) + "min ";
    }
    return spans;
  };
  EXPECT_EQ(blocks("2025-10-25"), "30min ");
  EXPECT_EQ(blocks("2025-10-26"), "30min ");
  // The run belongs to the day it started on, whole.
  EXPECT_EQ(test::item(day("2025-10-25")["agents"], 0)["runtime_millis"], JSON(1200000));
  EXPECT_EQ(day("2025-10-26")["agents"], JSON::array());
}

// The whole document of each day of a clock change in Berlin: a 23-hour and a
// 25-hour day, with an hour of recorded work and a twenty-minute run over the
// hour that is skipped or repeated; the same through the command line, the
// built program and the MCP tool.
TEST_F(DayTimelineTest, TheDocumentsOfTheDaysOfClockChanges) {
  struct Case {
    const char* day;
    std::int64_t blockStart;
    std::string expected;
  };
  const auto document = [](const char* day, const char* start, const char* end, const char* block,
                           const char* blockEnd, const char* run, const char* runEnd) {
    const std::string you = std::string(R"("project": "Site", "client": "Acme", "started_at": )") + block +
                            R"(, "ended_at": )" + blockEnd;
    const std::string runs = std::string(R"("started_at": )") + run + R"(, "ended_at": )" + runEnd;
    return std::string(R"({"day": ")") + day + R"(", "timezone": "Europe/Berlin", "day_start": )" + start +
           R"(, "day_end": )" + end + R"(, "blocks": [{"id": "0f8fad5b-d9cb-469f-a165-70867728950e", )"
           R"("app_id": "com.apple.Terminal", "app_name": "Terminal", "started_at": )" + block +
           R"(, "ended_at": )" + blockEnd +
           R"(, "closed": true, "project": "Site", "ignored": false, "keyword": null, "tag": null, )"
           R"("client": "Acme", "github_repo": null, "github_pr": null, "slack_workspace_id": null, )"
           R"("slack_workspace": null, "chrome_profile_id": null, "main_title": null, "main_address": null, )"
           R"("time_source": "automatic"}], "agents": [{"provider": "codex", "project": "Site", "folder": null, )"
           R"("client": "Acme", "tokens": 0, "runtime_millis": 1200000, "runtime_method": "turn elapsed"}], )"
           R"("agent_threads": [{"id": "codex:N", "provider": "codex", "session": "N", "project": "Site", )"
           R"("client": "Acme", "folder": null, "branch": null, "runs": [{)" + runs + R"(, "tokens": 0}], )" +
           runs + R"(, "tokens": 0, "runtime_millis": 1200000, "lane": 0}], "billing": {"you": [{)" + you +
           R"(, "billed_millis": 3600000, "amount": "60.00", "lane": 0}], "ai": [{"project": "Site", )"
           R"("client": "Acme", )" + runs +
           R"(, "billed_millis": 1200000, "threads": 1, "agent_mode": "time", "amount": "10.00", "lane": 0}]}})";
  };
  const Case cases[] = {
      // 01:30 CET to 03:30 CEST, and a run from 01:40 CET.
      {"2025-03-30", 1743294600000,
       document("2025-03-30", "1743289200000", "1743372000000", "1743294600000", "1743298200000", "1743295200000",
                "1743296400000")},
      // 02:30 CEST to 02:30 CET, and a run from 02:40 CEST.
      {"2025-10-26", 1761438600000,
       document("2025-10-26", "1761429600000", "1761519600000", "1761438600000", "1761442200000", "1761439200000",
                "1761440400000")},
  };
  for (const Case& item : cases) {
    db.execute("DELETE FROM focus_blocks");
    db.execute("DELETE FROM entries");
    block(blockA, item.blockStart, item.blockStart + 60 * minute, "Site");
    insert("r1", "runtime", item.blockStart + 10 * minute, ", provider, session, project, millis, label",
           ", 'codex', 'N', 'Site', 1200000, 'turn elapsed'");
    const JSON found = day(item.day);
    EXPECT_EQ(found.pythonText(std::nullopt), item.expected) << item.day;
    EXPECT_EQ(command({"focus", "timeline", "--day", item.day}), found.pythonText(2) + "\n") << item.day;
    EXPECT_EQ(program({"focus", "timeline", "--day", item.day}, 0), found.pythonText(2) + "\n") << item.day;
    EXPECT_EQ(tool("get_day", std::string(R"({"day": ")") + item.day + "\"}"), found) << item.day;
  }
}

TEST_F(DayTimelineTest, BadInputWritesNothingAndIsRefused) {
  EXPECT_EQ(refusal("get_day", JSON::object({{"day", "2025-13-01"}})), "month must be in 1..12");
  EXPECT_EQ(refusal("get_day", JSON::object({{"day", 20250601}})), "Invalid isoformat string: '20250601'");
  EXPECT_EQ(refusal("get_day", JSON::object({{"day", "2025-06-01"}, {"with_human_time", "yes"}})),
            "with_human_time must be true or false");
  db.execute("UPDATE settings SET value = 'Mars/Base' WHERE key = 'timezone'");
  EXPECT_EQ(refusal("get_day", JSON::object({{"day", "2025-06-01"}})), "Unknown time zone: Mars/Base");
  EXPECT_EQ(test::errorMessage([&] {
              command({"focus", "timeline", "--day", "2025-06-01"});
            }),
            "pendrel: Unknown time zone: Mars/Base");
}

}  // namespace
}  // namespace pendrel
