// The diary set-up sheet's scheduled and MCP modes and the "Connect an agent" sheet, drawn offscreen and kept as
// pictures to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "app/ui/diary/agent_mcp_setup.h"
#include "app/ui/diary/diary_setup_sheet.h"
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

}  // namespace
}  // namespace pendrel
