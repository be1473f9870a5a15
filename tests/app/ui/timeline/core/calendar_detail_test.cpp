// The calendar detail's range text, the read-only lines of imported, agent and billed items, and the block's target.
#include <gtest/gtest.h>

#include "app/ui/timeline/core/calendar_detail.h"

namespace pendrel::DayCalendar {
namespace {

constexpr double hour = 3'600'000;

const std::string range = "9:00 AM\u20139:45 AM \u00b7 45 min";

std::vector<std::string> lines(const Item& item) {
  const auto details = readOnlyDetails(item, range, "EUR", "en_US");
  return details ? details->lines : std::vector<std::string>{"(editor)"};
}

TEST(CalendarDetail, TheRangeTextIsTheTimesAndTheDuration) {
  const DateTexts texts("en_US", TimeZone::utc());
  const FocusRow row{.id = "r"};
  const Item item{"r", 9 * hour, 9.75 * hour, 0, BlockKind{&row}};
  EXPECT_EQ(rangeText(item, texts), "9:00\u202fAM\u20139:45\u202fAM \u00b7 45 min");
  const Item brief{"r", 9 * hour, 9 * hour + 42'500, 0, BlockKind{&row}};
  EXPECT_EQ(rangeText(brief, texts), "9:00\u202fAM\u20139:00\u202fAM \u00b7 42 s");
}

TEST(CalendarDetail, ImportedEntriesAreReadOnlyAndRecordedBlocksAndSessionsAreEdited) {
  FocusRow imported{.id = "toggl:1", .closed = true, .timeSource = TimeSource::toggl};
  const Item item{"toggl:1", 0, hour, 0, BlockKind{&imported}};
  const auto untitled = readOnlyDetails(item, range, "EUR", "en_US");
  ASSERT_TRUE(untitled);
  EXPECT_EQ(untitled->title, "Toggl Track");
  EXPECT_EQ(untitled->lines, (std::vector<std::string>{range, "Imported from Toggl Track",
                                                       "Re-import from Settings \u2192 Integrations to change it."}));
  imported.project = "Site";
  EXPECT_EQ(readOnlyDetails(item, range, "EUR", "en_US")->title, "Site");

  const FocusRow recorded{.id = "r", .closed = true};
  EXPECT_FALSE(readOnlyDetails({"r", 0, hour, 0, BlockKind{&recorded}}, range, "EUR", "en_US"));
  EXPECT_FALSE(readOnlyDetails({"r", 0, hour, 0, SessionKind{{&recorded, &recorded}}}, range, "EUR", "en_US"));
}

TEST(CalendarDetail, AgentRunLines) {
  AgentThread thread{.id = "t", .provider = "codex", .tokens = 12'345};
  const AgentThread::Run run{0, hour, 1'500};
  const Item item{"t-0", 0, hour, 0, AgentKind{&thread, &run}};
  const struct {
    std::optional<std::string> client, project, folder;
    std::vector<std::string> lines;
  } cases[] = {
      {std::nullopt, std::nullopt, std::nullopt,
       {range, "Codex \u00b7 Unassigned", "1.5K tokens in this run \u00b7 12.3K in the thread today"}},
      {"Acme", "Site", "/w/site",
       {range, "Codex \u00b7 Acme \u00b7 Site", "1.5K tokens in this run \u00b7 12.3K in the thread today", "/w/site"}},
  };
  for (const auto& c : cases) {
    thread.client = c.client;
    thread.project = c.project;
    thread.folder = c.folder;
    EXPECT_EQ(lines(item), c.lines) << c.folder.value_or("no folder");
    EXPECT_EQ(readOnlyDetails(item, range, "EUR", "en_US")->title, thread.title());
  }
}

TEST(CalendarDetail, BilledSpanLines) {
  const std::string overlaps = "Overlaps with other projects bill each project; overlaps within this project count once";
  const std::string parallel = " \u00b7 parallel threads each bill their running time";
  const std::string rates = "Set rates on the client or project.";
  const struct {
    const char* name;
    bool agents;
    std::optional<std::string> client, amount;
    std::optional<std::int64_t> threads;
    std::optional<std::string> mode;
    std::vector<std::string> lines;
  } cases[] = {
      {"your time without a rate", false, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
       {range, "Your time", "45 min billed \u00b7 no rate set", overlaps, rates}},
      {"your time with an amount", false, "Acme", "45.00", std::nullopt, std::nullopt,
       {range, "Acme \u00b7 Your time", "45 min billed \u00b7 \u20ac45.00", overlaps, rates}},
      {"agents without a thread count", true, std::nullopt, std::nullopt, std::nullopt, "time",
       {range, "Agent time", "45 min billed \u00b7 no rate set", "1 thread" + parallel, rates}},
      {"agents on one thread", true, std::nullopt, std::nullopt, 1, std::nullopt,
       {range, "Agent time", "45 min billed \u00b7 no rate set", "1 thread" + parallel, rates}},
      {"agents on three threads, by usage", true, "Acme", "12.50", 3, "usage",
       {range, "Acme \u00b7 Agent time", "45 min billed \u00b7 \u20ac12.50", "3 threads" + parallel,
        "Billed by usage: see Overview for the API-credit amount", rates}},
  };
  for (const auto& c : cases) {
    const BillingSpan span{.project = "Site", .client = c.client, .billedMillis = 0.75 * hour, .threads = c.threads,
                           .agentMode = c.mode, .amount = c.amount};
    const Item item{span.id(), 0, hour, 0, BillingKind{&span, c.agents}};
    EXPECT_EQ(lines(item), c.lines) << c.name;
    EXPECT_EQ(readOnlyDetails(item, range, "EUR", "en_US")->title, "Site");
  }
}

TEST(CalendarDetail, TheBlockTargetFindsTheChromeProfileFromTheTitle) {
  const ChromeProfile::Catalog catalog{{{"Profile 1", "Work", {"Work"}}, {"Default", "Home", {"Home"}}}, false};
  FocusRow chrome{.id = "c", .appID = "com.google.Chrome", .recordedAppName = "Google Chrome", .closed = true};
  EXPECT_EQ(blockTarget(chrome, catalog).label, "all of Google Chrome");
  chrome.mainTitle = "Inbox - Google Chrome - Work";
  const AlwaysSendTarget work = blockTarget(chrome, catalog);
  EXPECT_EQ(work.label, "Google Chrome profile \u201cWork\u201d");
  EXPECT_EQ(work.chromeProfileID, "Profile 1");
  EXPECT_TRUE(work.isPartOfApp);
  // A stored profile wins over the title.
  chrome.chromeProfileID = "Default";
  EXPECT_EQ(blockTarget(chrome, catalog).label, "Google Chrome profile \u201cHome\u201d");
  // Another app's title is never read for a profile.
  FocusRow other{.id = "o", .appID = "org.example.Browser", .recordedAppName = "Browser", .closed = true,
                 .mainTitle = "Inbox - Google Chrome - Work"};
  EXPECT_EQ(blockTarget(other, catalog).label, "Browser");

  FocusRow slack{.id = "s", .appID = std::string(SlackTrackingContext::desktopAppID), .recordedAppName = "Slack",
                 .closed = true, .mainTitle = "general - Acme - Slack"};
  EXPECT_EQ(blockTarget(slack, catalog).label, "Acme in Slack");
}

TEST(CalendarDetail, TheSessionStartsOnItsFirstRowsProjectWhenOffered) {
  FocusRow first{.id = "a", .project = "Site"};
  const FocusRow second{.id = "b", .project = "Docs"};
  EXPECT_EQ(sessionProject({&first, &second}, {"Docs", "Site"}), "Site");
  EXPECT_EQ(sessionProject({&first, &second}, {"Docs"}), "");
  first.project.reset();
  EXPECT_EQ(sessionProject({&first, &second}, {"Docs", "Site"}), "");
}

}  // namespace
}  // namespace pendrel::DayCalendar
