// Timeline records: strict decoding of day and week documents, and the values derived from them.
#include <gtest/gtest.h>

#include "app/model/core/timeline_records.h"

namespace pendrel {
namespace {

// A day as the core writes it, with one recorded and one imported row, an agent, a thread and a billed span.
std::string dayDocument(const std::string& blockTail = R"("time_source":"automatic")",
                        const std::string& dayTail = R"(,"agents":[{"provider":"codex","project":"Site","folder":"/w/site",
  "client":"Acme","tokens":1500,"runtime_millis":5400000,"runtime_method":"turn elapsed"}])") {
  return R"({"day":"2025-03-14","timezone":"Europe/Berlin","day_start":1741906800000,"day_end":1741993200000,
 "blocks":[
  {"id":"101","app_id":"com.google.Chrome","app_name":"Google Chrome","started_at":1741941000000,"ended_at":1741943700000,
   "closed":true,"ignored":false,"project":"Site","client":"Acme","keyword":"acme.com","tag":null,"github_repo":"acme/site",
   "github_pr":42,"slack_workspace_id":null,"slack_workspace":null,"chrome_profile_id":"Default","main_title":"Docs",
   "main_address":"https://acme.com/docs",)" +
         blockTail + R"(},
  {"id":"toggl:7:555","app_id":null,"app_name":"Toggl Track","started_at":1741942800000,"ended_at":1741946400000,
   "closed":true,"ignored":false,"project":null,"time_source":"toggl"}])" +
         dayTail + R"(,
 "agent_threads":[{"id":"t1","provider":"codex","session":"s1","project":"Site","client":"Acme","folder":"/w/api/",
   "branch":"main","runs":[{"started_at":1741941000000,"ended_at":1741942800000,"tokens":100}],"tokens":100,
   "runtime_millis":1800000,"lane":0}],
 "billing":{"you":[{"project":"Site","client":"Acme","started_at":1741941000000,"ended_at":1741943700000,
   "billed_millis":2700000,"amount":"45.00","lane":0}],"ai":[]},
 "logged_human_millis":3600000})";
}

DayActivity decodeDay(const std::string& text) { return Decoding::decode<DayActivity>(text, Decoding::Keys::verbatim); }

TEST(TimelineRecords, ADayDecodesEveryRecordWithItsKeysAsWritten) {
  const DayActivity day = decodeDay(dayDocument());
  EXPECT_EQ(day.day, "2025-03-14");
  EXPECT_EQ(day.dayStart, 1741906800000.0);
  ASSERT_EQ(day.blocks.size(), 2u);
  const FocusRow& row = day.blocks[0];
  EXPECT_EQ(row.appID, "com.google.Chrome");
  EXPECT_EQ(row.githubPr, 42);
  EXPECT_EQ(row.tag, std::nullopt);
  EXPECT_EQ(row.chromeProfileID, "Default");
  EXPECT_EQ(row.timeSource, TimeSource::automatic);
  EXPECT_EQ(row.seconds(), 2700);
  EXPECT_EQ(day.blocks[1].timeSource, TimeSource::toggl);
  EXPECT_EQ(day.blocks[1].client, std::nullopt);
  ASSERT_EQ(day.agents.size(), 1u);
  EXPECT_EQ(day.agents[0].runtimeMethod, "turn elapsed");
  ASSERT_TRUE(day.agentThreads);
  EXPECT_EQ((*day.agentThreads)[0].runs[0].tokens, 100);
  ASSERT_TRUE(day.billing);
  EXPECT_EQ(day.billing->you[0].amount, "45.00");
  EXPECT_EQ(day.loggedHumanMillis, 3600000.0);
}

TEST(TimelineRecords, OneFaultAnywhereFailsTheWholeDocument) {
  const struct {
    const char* what;
    std::string document;
  } cases[] = {
      {"no agents", dayDocument(R"("time_source":"automatic")", "")},
      {"a manual time source", dayDocument(R"("time_source":"manual")")},
      {"a time source that is no text", dayDocument(R"("time_source":1)")},
      {"closed null", [] {
         std::string text = dayDocument();
         text.replace(text.find(R"("closed":true)"), 13, R"("closed":null)");
         return text;
       }()},
      {"a fractional lane", [] {
         std::string text = dayDocument();
         text.replace(text.find(R"("lane":0}])"), 8, R"("lane":0.5)");
         return text;
       }()},
      {"a fractional pull request", dayDocument(R"("github_pr":4.5,"time_source":"automatic")")},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(decodeDay(c.document), DecodingError) << c.what;
  }
}

TEST(TimelineRecords, WeekDaysDecodeWithoutThreadsBillingAndLoggedTime) {
  const WeekTimeline week = Decoding::decode<WeekTimeline>(
      R"({"days":[{"day":"2025-03-10","day_start":1,"day_end":2,"blocks":[],"agents":[],"agent_runtime_millis":0}]})",
      Decoding::Keys::snakeCase);
  ASSERT_EQ(week.days.size(), 1u);
  EXPECT_EQ(week.days[0].agentThreads, std::nullopt);
  EXPECT_FALSE(week.days[0].billing);
  EXPECT_EQ(week.days[0].loggedHumanMillis, std::nullopt);
}

TEST(TimelineRecords, TimeSourcesHaveTheirNamesLabelsAndSymbols) {
  EXPECT_EQ(parseTimeSource("toggl"), TimeSource::toggl);
  EXPECT_EQ(parseTimeSource("Toggl"), std::nullopt);
  EXPECT_EQ(name(TimeSource::automatic), "automatic");
  EXPECT_EQ(label(TimeSource::automatic), "Auto-tracked");
  EXPECT_EQ(icon(TimeSource::toggl), "arrow.down.circle");
  EXPECT_EQ(calendarLabel(TimeSource::toggl), "Toggl Track \u00b7 Imported");
  EXPECT_EQ(calendarLabel(TimeSource::automatic), "Auto-tracked");
}

TEST(TimelineRecords, AssignmentLabelsNameTheProjectElseTheClient) {
  FocusRow row{.id = "1", .client = "Acme"};
  EXPECT_EQ(row.assignmentLabel(), "Acme \u00b7 Project unassigned");
  row.project = "Site";
  EXPECT_EQ(row.assignmentLabel(), "Site");
  EXPECT_EQ(FocusRow{}.assignmentLabel(), "Unassigned");
}

TEST(TimelineRecords, CompletedAppTimeLeavesOutOpenIgnoredAndImportedRows) {
  DayActivity day;
  day.blocks = {
      {.id = "open", .startedAt = 0, .endedAt = 60000, .closed = false},
      {.id = "ignored", .startedAt = 0, .endedAt = 60000, .closed = true, .ignored = true},
      {.id = "toggl", .startedAt = 0, .endedAt = 60000, .closed = true, .timeSource = TimeSource::toggl},
      {.id = "assigned", .startedAt = 0, .endedAt = 30000, .closed = true, .project = "Site"},
      {.id = "free", .startedAt = 0, .endedAt = 45000, .closed = true},
  };
  std::vector<std::string> ids;
  for (const FocusRow* row : day.completedAppTime()) ids.push_back(row->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"assigned", "free"}));
  EXPECT_EQ(day.unassignedAppSeconds(), 45);
  day.blocks = {{.id = "open", .startedAt = 0, .endedAt = 60000, .closed = false}};
  EXPECT_TRUE(day.completedAppTime().empty());
  EXPECT_EQ(day.unassignedAppSeconds(), 0);
}

TEST(TimelineRecords, DestinationsAndThreadTitlesFallBackByWhatIsKnown) {
  EXPECT_EQ((DayAgent{.provider = "codex", .folder = "/w/api/", .client = "Acme"}).destination(), "Acme / api");
  EXPECT_EQ((DayAgent{.provider = "codex", .project = "Site", .folder = "/w/api", .client = "Acme"}).destination(),
            "Acme / Site");
  EXPECT_EQ((DayAgent{.provider = "codex", .folder = "/w/api"}).destination(), "api");
  EXPECT_EQ(DayAgent{.provider = "codex"}.destination(), "");
  EXPECT_EQ((AgentThread{.provider = "codex", .folder = "/w/api/", .branch = "main"}).title(), "api \u00b7 main");
  EXPECT_EQ((AgentThread{.provider = "claude"}).title(), "Claude Code");
}

TEST(TimelineRecords, BillingSpanIdsWriteTheStartAsAFloat) {
  EXPECT_EQ((BillingSpan{.project = "P", .startedAt = 500}).id(), "P-500.0");
  EXPECT_EQ((BillingSpan{.project = "P", .startedAt = 1741941000000}).id(), "P-1741941000000.0");
  EXPECT_EQ((BillingSpan{.project = "P", .startedAt = 0.25}).id(), "P-0.25");
}

}  // namespace
}  // namespace pendrel
