// The diary set-up sheet's scheduled and MCP modes, the "Connect an agent" sheet and the timeline's cards, drawn
// offscreen and kept as pictures to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <memory>

#include "app/ui/diary/agent_mcp_setup.h"
#include "app/ui/diary/diary_setup_sheet.h"
#include "app/ui/diary/diary_timeline.h"
#include "core/engine/base/day.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

namespace pendrel {
namespace {

bool keep(QWidget& widget, const std::string& name) {
  const QImage image = widget.grab().toImage();
  return !image.isNull() && image.save(QString::fromStdString(test::artefact(name)));
}

TEST(DiaryScreenshots, SheetsAreDrawn) {
  test::freshApplication();
  test::TempFolder folder;
  const std::string cli = folder.write("bin/PendrelCLI", "#!/bin/sh\n", 0755);
  DiarySetupSheet::Inputs inputs;
  inputs.database = folder / "ledger.sqlite3";
  inputs.projects = {Project{.name = "Atlas", .folders = {folder / "atlas"}}, Project{.name = "Beta"}};
  inputs.project = "Atlas";
  inputs.cli = cli;
  inputs.locate = [](DiaryAgent) { return std::nullopt; };
  DiarySetupSheet sheet(std::move(inputs));
  sheet.resize(580, 1100);
  sheet.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.busy() && !sheet.locating(); }, 20000));
  sheet.setMode(DiarySetupMode::quillfen);
  sheet.setShowsWorkday(true);
  sheet.setSetTime(true);
  sheet.setCutoff("13:00");
  QTest::qWait(200);
  EXPECT_TRUE(keep(sheet, "diary-sheet-scheduled-workday.png"));
  sheet.setMode(DiarySetupMode::mcp);
  sheet.setAllProjects(true);
  sheet.setEditsBrief(true);
  QTest::qWait(200);
  EXPECT_TRUE(keep(sheet, "diary-sheet-mcp.png"));

  AgentMCPSetup agent(folder / "ledger.sqlite3", cli);
  agent.resize(580, 900);
  agent.setClient(AgentSetupClient::other);
  agent.show();
  QTest::qWait(200);
  EXPECT_TRUE(keep(agent, "agent-setup-other.png"));
}

TEST(DiaryScreenshots, TimelineCardsAreDrawn) {
  test::freshApplication();
  const auto entry = [](const std::string& project, const std::string& day, const char* json) {
    DiaryEntry made;
    made.project = project;
    made.day = day;
    made.window = {0, 1, "UTC"};
    made.through = 2;
    made.content = DiaryContent::fromJSON(JSON::parse(json));
    return made;
  };
  const std::vector<DiaryEntry> entries{
      entry("Atlas", "2026-03-12", R"({"headline": "Shipped the importer after a long hunt for the encoding fault that broke the nightly runs",
        "summary": "Fixed **two** bugs in the *parser*, renamed `readRows` and wrote tests.\nThe second line stays its own line.\n- one bullet that runs on long enough to wrap onto a second line of the card\n- two [the pull request](https://example.com/pr/12)\n3. a numbered item",
        "standup": "Yesterday I fixed the parser and wrote the tests for the importer. Today I test it against last year's ledgers.",
        "decisions": "# Keep the old format\nReaders of ~~version 1~~ files still work.",
        "blockers": "Review from Dana", "next_steps": "Release 2.1",
        "sources": [{"title": "PR 12", "url": "https://example.com/pr/12"},
                    {"title": "Local note", "url": "http://intranet.example/note"}]})"),
      entry("Beta", "2026-03-12", R"({"headline": "Short one", "summary": "Only a summary."})"),
      entry("Atlas", "2026-03-10", R"({"headline": "Docs written", "summary": "Done.", "standup": "Fixed it."})")};
  DiaryEntryCard::Options card;
  card.maximumWidth = 700;
  DiaryTimelineView timeline({std::make_shared<const std::vector<DiaryTimeline::Row>>(
                                  DiaryTimeline::rows(entries, Day::parse("2026-03-09"), Day::parse("2026-03-13"))),
                              "2026-03-13", DateTexts("en_US", TimeZone::utc()),
                              Day::parse("2026-03-13").midnight(TimeZone::utc()), card, std::nullopt});
  timeline.resize(900, 1600);
  timeline.show();
  QTest::qWait(200);
  timeline.resize(900, timeline.heightForWidth(900));
  QTest::qWait(100);
  EXPECT_TRUE(keep(timeline, "diary-timeline-cards.png"));
}

}  // namespace
}  // namespace pendrel
