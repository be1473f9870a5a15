// The Diary page's texts and small decisions: dates in the diary's zone, the pill, estimates, cuts and the sticky shift.
#include "app/ui/diary/core/diary_page_texts.h"

#include <gtest/gtest.h>

#include "core/engine/base/day.h"

namespace pendrel {
namespace {

using namespace DiaryPageTexts;

const TimeZone zone = *TimeZone::named("America/New_York");
const DateTexts texts("en_US", zone);
// 2026-03-16 15:00 in New York.
const std::int64_t now = Day::parse("2026-03-16").midnight(zone) + 15 * 3600000LL;

TEST(DiaryPageTextsTest, QuietRangesWriteTheSharedFieldsOnce) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"2026-03-05", "2026-03-05", "Mar 5"},
      {"2026-03-03", "2026-03-07", "Mar 3\u20137"},
      {"2026-03-28", "2026-04-03", "Mar 28 \u2013 Apr 3"},
      {"2025-12-29", "2026-01-02", "Dec 29, 2025 \u2013 Jan 2, 2026"},
      {"not a day", "not a day", "Mar 16"},
  };
  for (const auto& [from, to, text] : cases) EXPECT_EQ(quietRange(from, to, texts, now), text) << from << " " << to;
  EXPECT_EQ(weekday("2026-03-05", texts, now), "Thursday");
}

TEST(DiaryPageTextsTest, QuietRowsNameTodayOrCountTheirDays) {
  const std::optional<std::string> today = "2026-03-16";
  EXPECT_EQ(quietText("2026-03-16", "2026-03-16", today), "Today\u2019s entry lands here after the workday ends.");
  EXPECT_EQ(quietText("2026-03-13", "2026-03-13", today), "No entry");
  EXPECT_EQ(quietText("2026-03-13", "2026-03-15", today), "No entries");
  EXPECT_EQ(quietText("2026-03-16", "2026-03-16", std::nullopt), "No entry");
}

DiaryEntry entry(std::string project, std::string day, std::optional<std::string> client = std::nullopt) {
  DiaryEntry e;
  e.project = std::move(project);
  e.day = std::move(day);
  e.client = std::move(client);
  return e;
}

TEST(DiaryPageTextsTest, TheStatusLineNamesTheFilterTheNewestEntryAndTheCutoff) {
  DiaryClock clock{zone, 300};
  EXPECT_EQ(status(std::nullopt, std::nullopt, {}, std::nullopt, texts, now), "All projects");
  EXPECT_EQ(status("Acme", std::nullopt, {}, clock, texts, now), "Acme \u00B7 workday ends at 05:00");
  EXPECT_EQ(status("Acme", "Atlas", {entry("Atlas", "2026-03-16"), entry("Atlas", "2026-03-12")}, clock, texts, now),
            "Atlas \u00B7 latest entry Monday, March 16 \u00B7 workday ends at 05:00");
}

TEST(DiaryPageTextsTest, AClientChangeKeepsOnlyAProjectTheClientStillOffers) {
  const std::vector<Project> projects = {{"Atlas", "Acme"}, {"Beacon", "Birch"}, {"Inbox", std::nullopt}};
  EXPECT_EQ(filteredProjects(projects, "Acme").size(), 1u);
  EXPECT_EQ(filteredProjects(projects, std::nullopt).size(), 3u);
  EXPECT_EQ(projectAfterClientChange(projects, "Acme", "Beacon"), std::nullopt);
  EXPECT_EQ(projectAfterClientChange(projects, "Acme", "Atlas"), "Atlas");
  EXPECT_EQ(projectAfterClientChange(projects, std::nullopt, "Inbox"), "Inbox");
  EXPECT_EQ(projectAfterClientChange(projects, "Acme", "Inbox"), std::nullopt);
  EXPECT_EQ(clientOf(projects, "Beacon"), "Birch");
  EXPECT_EQ(clientOf(projects, "Inbox"), std::nullopt);
  EXPECT_EQ(clientOf(projects, "Unknown"), std::nullopt);
  EXPECT_EQ(filterLabel("Acme", std::nullopt), "Acme");
  EXPECT_EQ(filterLabel("Acme", "Atlas"), "Atlas");
  EXPECT_EQ(filterLabel(std::nullopt, std::nullopt), "All projects");
}

AgentPresence::Connection connection(std::optional<std::string> client, std::int64_t seenAt = 0) {
  AgentPresence::Connection c;
  c.client = std::move(client);
  c.seenAt = seenAt;
  return c;
}

TEST(DiaryPageTextsTest, AgentsAreNamedByTheirClientText) {
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
      {"claude-code", "Claude Code"},
      {"OpenAI Codex CLI", "Codex"},
      {"", "An agent"},
      {std::nullopt, "An agent"},
      {"Cursor", "Cursor"},
  };
  for (const auto& [client, name] : cases) EXPECT_EQ(agentName(connection(client)), name) << client.value_or("none");
}

TEST(DiaryPageTextsTest, AgoSaysJustNowBelowNinetySecondsAndAheadOfTheClock) {
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {now - 30000, "just now"},  {now - 89999, "just now"},          {now + 5000, "just now"},
      {now - 300000, "5 min. ago"}, {now - 2 * 3600000, "2 hr. ago"}, {now - 3 * 86400000LL, "3 days ago"},
  };
  for (const auto& [millis, text] : cases) EXPECT_EQ(ago(millis, now, texts), text) << millis - now;
}

TEST(DiaryPageTextsTest, ThePillFollowsThePresence) {
  const Pill connected = pill(AgentPresence::Status::connected(connection("claude-code", now - 10000)), now, texts);
  EXPECT_EQ(connected.label, "Claude Code connected");
  EXPECT_EQ(connected.tone, Pill::Tone::green);
  EXPECT_EQ(connected.help, "An agent session with the Diary tools is open now. It last checked in just now.");
  const Pill away = pill(AgentPresence::Status::away(now - 30000, connection("codex")), now, texts);
  EXPECT_EQ(away.label, "Last run just now");
  EXPECT_EQ(away.tone, Pill::Tone::neutral);
  EXPECT_EQ(away.help,
            "Codex is not connected right now. It last checked the Diary for work just now. Retrospectives you ask "
            "for are written on its next run.");
  const Pill never = pill(AgentPresence::Status::never(), now, texts);
  EXPECT_EQ(never.label, "No agent connected");
  EXPECT_EQ(never.tone, Pill::Tone::amber);
}

TEST(DiaryPageTextsTest, HoursAreWholeOrOneDecimalAndZeroForAnythingButADouble) {
  const std::vector<std::pair<JSON, std::string>> cases = {
      {JSON(3.0), "3 h"}, {JSON(2.5), "2.5 h"}, {JSON(0.0), "0 h"},
      {JSON(3), "0 h"},   {JSON(), "0 h"},      {JSON(std::string("2.5")), "0 h"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(hoursText(value), text) << text;
}

std::string words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? (i % 3 ? " " : "\n\u3000") : "") + std::string("word");
  return text;
}

TEST(DiaryPageTextsTest, StandupEstimatesRoundToTenSecondsAndNeverGoBelowTen) {
  const std::vector<std::pair<int, std::int64_t>> cases = {{0, 10}, {1, 10}, {37, 10}, {38, 20}, {150, 60}};
  for (const auto& [count, seconds] : cases) EXPECT_EQ(standupSeconds("  " + words(count) + "\n"), seconds) << count;
  EXPECT_EQ(standupLabel(words(38)), "Standup \u00B7 about 20 sec read aloud");
}

TEST(DiaryPageTextsTest, ChipTitlesOverFortyEightCharactersAreCut) {
  const std::string e = "e\u0301";  // one character of two scalars
  std::string at48;
  for (int i = 0; i < 48; ++i) at48 += e;
  std::string first47;
  for (int i = 0; i < 47; ++i) first47 += e;
  EXPECT_EQ(chipTitle(at48), at48);
  EXPECT_EQ(chipTitle(at48 + "x"), first47 + "\u2026");
  EXPECT_EQ(chipTitle(""), "");
}

TEST(DiaryPageTextsTest, SectionsAreCalloutsByTitleAlone) {
  EXPECT_EQ(sectionLook("Waiting on"), SectionLook::waiting);
  EXPECT_EQ(sectionLook("Suggested next"), SectionLook::next);
  EXPECT_EQ(sectionLook("Decisions"), SectionLook::plain);
  EXPECT_EQ(sectionLook("waiting on"), SectionLook::plain);
  EXPECT_EQ(setupTitle("Atlas"), "Set up the Atlas diary");
  EXPECT_EQ(setupTitle(std::nullopt), "Set up a project diary");
  EXPECT_EQ(copyKey(entry("Website", "2026-03-02")), "2026-03-02/Website");
}

TEST(DiaryPageTextsTest, StickyLabelsMoveWithinTheirRow) {
  struct Case {
    double top, rowHeight, labelHeight, shift;
  };
  const std::vector<Case> cases = {
      {-40, 140, 40, 40},  // room 100
      {-40, 70, 40, 30},   // room 30
      {20, 140, 40, 0},    // row below the top
      {-40, 30, 40, 0},    // label taller than its row
  };
  for (const Case& c : cases) EXPECT_EQ(stickyShift(c.top, c.rowHeight, c.labelHeight), c.shift) << c.top;
}

}  // namespace
}  // namespace pendrel
