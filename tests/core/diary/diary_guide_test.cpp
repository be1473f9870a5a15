// The texts agents are given: shell quoting, the prompt, the workday paragraph and the briefs against golden files.
#include "core/diary/diary_guide.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/diary/diary_routine.h"
#include "tests/core/engine/zone_support.h"

namespace pendrel {
namespace {

const UUID routine = *UUID::parse("3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3");
// A ledger path with a blank and an apostrophe, which the shell must read as one word.
const std::string ledger = "/home/sam/My Ledgers/sam's ledger.sqlite3";
const std::string cli = "/opt/Quillfen tools/PendrelCLI";

DiaryClock clock(std::string_view zone, std::string_view cutoff) {
  return {zoneNamed(zone), DiaryClock::minutes(cutoff)};
}

// The golden text tests/fixtures/diary/<name>; a mismatch leaves the actual
// text beside the build's temporary files for comparison.
void expectGolden(const std::string& name, const std::string& actual) {
  std::ifstream file(std::string(PENDREL_FIXTURES_DIR) + "/diary/" + name, std::ios::binary);
  std::stringstream expected;
  expected << file.rdbuf();
  if (expected.str() != actual) {
    const char* folder = std::getenv("TMPDIR");
    std::ofstream(std::string(folder ? folder : "/tmp") + "/" + name, std::ios::binary) << actual;
  }
  EXPECT_EQ(expected.str(), actual) << name;
}

TEST(DiaryGuideTest, TheCommandQuotesBothPaths) {
  EXPECT_EQ(DiaryGuide::command(cli, ledger),
            "'/opt/Quillfen tools/PendrelCLI' --db '/home/sam/My Ledgers/sam'\\''s ledger.sqlite3'");
}

TEST(DiaryGuideTest, DailyRunIsFiveMinutesAfterTheCutoff) {
  const std::pair<const char*, const char*> cases[] = {
      {"05:00", "05:05"}, {"18:00", "18:05"}, {"23:54", "23:59"}, {"23:55", "00:00"}, {"23:57", "00:02"},
      {"23:58", "00:03"}, {"00:00", "00:05"}};
  for (const auto& [cutoff, run] : cases) EXPECT_EQ(DiaryGuide::dailyRun(clock("UTC", cutoff)), run) << cutoff;
}

TEST(DiaryGuideTest, WorkdaysAreNamedByStartBeforeNoonAndByEndFromNoon) {
  const std::string morning = DiaryGuide::workday(clock("Europe/Rome", "11:59"));
  EXPECT_NE(morning.find("(Europe/Rome). Each one is named after the calendar day it mostly covers: work after "
                         "midnight and before 11:59 counts toward the previous day, so the entry dated Tuesday covers "
                         "Tuesday 11:59 to Wednesday 11:59. "),
            std::string::npos)
      << morning;
  const std::string noon = DiaryGuide::workday(clock("Europe/Rome", "12:00"));
  EXPECT_NE(noon.find(": work after 12:00 counts toward the next day, so the entry dated Tuesday covers Monday 12:00 "
                      "to Tuesday 12:00. A workday is due once it has ended, so a run just before 12:00 writes"),
            std::string::npos)
      << noon;
}

TEST(DiaryGuideTest, PromptNamesTheGuideCommandWithTheLowerCaseRoutine) {
  expectGolden("prompt.txt", DiaryGuide::prompt("Website “v2”", routine, cli, ledger));
}

TEST(DiaryGuideTest, Briefs) {
  const std::string brief = "\n\n  Keep it short.\n\nMention reviews.  \n\t";
  // The command-line variant, with a client and a morning cutoff.
  expectGolden("brief-cli.md",
               DiaryGuide::text("Website", "Acme", brief,
                                DiaryGuide::CommandLine{DiaryGuide::command(cli, ledger), routine},
                                clock("Europe/Rome", "05:00")));
  // The MCP variant, without a client, an evening cutoff and the template brief.
  expectGolden("brief-mcp.md", DiaryGuide::text("Atlas", std::nullopt, DiaryRoutine::briefTemplate,
                                                DiaryGuide::MCPTools{}, clock("America/New_York", "18:00")));
  // The all-projects brief with a cutoff whose daily run wraps past midnight.
  expectGolden("brief-workspace.md", DiaryGuide::workspace(clock("Asia/Tokyo", "23:57")));
}

TEST(DiaryGuideTest, AnEmptyBriefEndsTheTextWithItsHeading) {
  const std::string text = DiaryGuide::text("Atlas", std::nullopt, " \n", DiaryGuide::MCPTools{}, clock("UTC", "05:00"));
  EXPECT_TRUE(text.ends_with("written again once it ends.\n\n## Brief for Atlas\n\n")) << text;
  EXPECT_TRUE(text.starts_with("# Quillfen Diary: Atlas\n\n"));
}

TEST(DiaryGuideTest, TheDefaultClockIsTheMachinesZoneAtFive) {
  const DiaryClock fallback = DiaryGuide::defaultClock();
  EXPECT_EQ(fallback.cutoff, 300);
  EXPECT_EQ(fallback.zone, TimeZone::current());
}

}  // namespace
}  // namespace pendrel
