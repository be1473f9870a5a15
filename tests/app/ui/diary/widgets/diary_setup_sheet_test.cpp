// The diary set-up sheet offscreen, over a real ledger in a temporary home with fake agents, systemctl and PendrelCLI.
#include "app/ui/diary/diary_setup_sheet.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "app/platform/system_events.h"
#include "app/ui/diary/diary_setup_form.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_copy_row.h"
#include "app/ui/kit/sheet_header.h"
#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/sheet_message.h"
#include "core/diary/diary_guide.h"
#include "core/diary/diary_store.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "core/platform/files.h"
#include "core/platform/unicode.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using Mode = DiarySetupMode;

// Yesterday's date in the zone.
std::string yesterday(std::string_view zone = "UTC") {
  const DiaryClock clock{*TimeZone::named(zone), 300};
  return clock.calendarDay(Values::nowMillis()).adding(-1).iso();
}

class DiarySetupSheetTest : public ::testing::Test {
 protected:
  DiarySetupSheetTest()
      : home_("HOME", home.path()),
        config_("XDG_CONFIG_HOME", home / ".config"),
        state_("XDG_STATE_HOME", home / ".local/state"),
        path_("PATH", (home / "bin") + ":" + std::string(std::getenv("PATH"))) {
    // The fake systemctl logs each call and fails the commands listed in bin/fail.
    home.write("bin/systemctl",
               "#!/bin/sh\necho \"$*\" >> \"" + (home / "calls") + "\"\n"
               "if grep -qx \"$2\" \"" + (home / "bin/fail") + "\" 2>/dev/null; then echo 'no user manager'; exit 1; fi\n",
               0755);
    codex = home.write(".local/bin/codex", "#!/bin/sh\n", 0755);
    claude = home.write(".local/bin/claude", "#!/bin/sh\n", 0755);
    cli = home.write("app/PendrelCLI",
                     "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + (home / "argv.tmp") + "\"\nmv \"" + (home / "argv.tmp") +
                         "\" \"" + (home / "argv") + "\"\n",
                     0755);
    std::filesystem::create_directories(home / "atlas");
    Database db = Schema::open(ledger);
    db.execute("INSERT INTO settings(key, value) VALUES ('timezone', 'UTC')");
    db.execute("INSERT INTO projects(name, kind) VALUES ('Atlas', 'billable'), ('Beta', 'internal')");
  }

  std::string calls() {
    auto text = readRegularFile(home / "calls").value_or("");
    std::filesystem::remove(home / "calls");
    return text;
  }

  std::vector<Project> projects() const {
    Project atlas;
    atlas.name = "Atlas";
    atlas.folders = {home / "atlas"};
    Project beta;
    beta.name = "Beta";
    return {atlas, beta};
  }

  // A sheet over the ledger, shown, once its first load and search ended.
  std::unique_ptr<DiarySetupSheet> opened(std::optional<std::string> project = std::nullopt,
                                          std::function<std::optional<std::string>(DiaryAgent)> locate = {}) {
    DiarySetupSheet::Inputs inputs;
    inputs.database = ledger;
    inputs.projects = projects();
    inputs.project = std::move(project);
    inputs.didChange = [this](const std::string& name) { changed.push_back(name); };
    inputs.cli = cli;
    inputs.events = &events;
    if (locate) inputs.locate = std::move(locate);
    auto sheet = std::make_unique<DiarySetupSheet>(std::move(inputs));
    sheet->show();
    settle(*sheet);
    return sheet;
  }

  static void settle(const DiarySetupSheet& sheet) {
    EXPECT_TRUE(test::processEventsUntil([&] { return !sheet.busy() && !sheet.locating(); }));
  }

  DiarySetupStore::Loaded stored(const std::string& project = "Atlas") const {
    return DiarySetupStore::load(ledger, project, Values::nowMillis());
  }

  // Turns Atlas's diary on with Codex and leaves the sheet closed.
  void turnedOn() {
    auto sheet = opened("Atlas");
    sheet->setMode(Mode::quillfen);
    sheet->finish();
    ASSERT_TRUE(test::processEventsUntil([&] { return !sheet->isVisible(); }));
    calls();
  }

  // First, so its environment is set before any thread (the bus connections below start one) reads it.
  QApplication& application = test::application();
  test::TempFolder home;
  test::ScopedVariable home_;
  test::ScopedVariable config_;
  test::ScopedVariable state_;
  test::ScopedVariable path_;
  std::string ledger = home / "ledger.sqlite3";
  std::string codex;
  std::string claude;
  std::string cli;
  SystemEvents events{QDBusConnection("diary-test-no-bus"), QDBusConnection("diary-test-no-bus")};
  std::vector<std::string> changed;
};

TEST_F(DiarySetupSheetTest, OpensOnTheFirstProjectWithANewRoutineItsFolderAndTheAgentFound) {
  auto sheet = opened();
  EXPECT_EQ(sheet->project(), "Atlas");
  EXPECT_TRUE(sheet->allProjects());
  EXPECT_EQ(sheet->mode(), Mode::prompt);
  EXPECT_FALSE(sheet->saved());
  EXPECT_EQ(sheet->routine().firstDay, yesterday());
  EXPECT_EQ(sheet->routine().brief, DiaryRoutine::briefTemplate);
  EXPECT_EQ(sheet->folder(), home / "atlas");
  EXPECT_EQ(sheet->executable(), codex);
  EXPECT_EQ(sheet->cutoff(), "05:00");
  EXPECT_EQ(sheet->zone(), "UTC");
  EXPECT_EQ(sheet->header()->titleLabel()->fullText(), "Atlas diary");
  EXPECT_EQ(sheet->primaryButton()->text(), "Done");
  EXPECT_TRUE(sheet->primaryButton()->isEnabled());
  EXPECT_EQ(sheet->form()->briefLabel()->text(), "Default brief");
  // Another project without folders starts in the home folder, and an unknown name opens on the first project.
  sheet->setProject("Beta");
  settle(*sheet);
  EXPECT_EQ(sheet->folder(), home.path());
  EXPECT_FALSE(opened("Gone")->allProjects());
  EXPECT_EQ(opened("Gone")->project(), "Atlas");
}

TEST_F(DiarySetupSheetTest, ScheduledSaveReportsEachFieldInOrderThenInstallsAndCloses) {
  auto sheet = opened("Atlas");
  sheet->setMode(Mode::quillfen);
  EXPECT_EQ(sheet->primaryButton()->text(), "Turn on");
  struct Step {
    std::function<void()> change;
    std::string message;
  };
  const Step steps[] = {
      {[&] { sheet->setZone(" "); }, "Unknown time zone: "},
      {[&] { sheet->setZone(" Europe/Rome "); sheet->setCutoff("5:00"); }, "Use a time in HH:mm format."},
      {[&] { sheet->setCutoff("05:00"); sheet->setSetTime(true); sheet->setRunAt("24:00"); }, "Use a valid 24-hour time."},
      {[&] { sheet->setRunAt("08:00"); sheet->setFolder(home / "missing"); },
       "Choose an existing folder for the agent to work in."},
      {[&] { sheet->setFolder(home / "atlas"); sheet->setExecutable(home / "atlas"); },
       "Quillfen couldn\u2019t find the Codex command-line tool. Install it or choose it with Locate\u2026."},
  };
  for (const Step& step : steps) {
    step.change();
    sheet->finish();
    settle(*sheet);
    EXPECT_EQ(sheet->error(), step.message);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->form()->errorLine()->message().toStdString(), step.message);
  }
  EXPECT_FALSE(stored().saved);
  EXPECT_EQ(calls(), "");

  sheet->setExecutable(codex);
  sheet->finish();
  ASSERT_TRUE(test::processEventsUntil([&] { return !sheet->isVisible(); }));
  EXPECT_EQ(sheet->result(), QDialog::Accepted);
  const auto label = DiarySchedule::label(stored().saved->id);
  EXPECT_EQ(calls(), "--user daemon-reload\n--user enable --now " + label + ".timer\n");
  EXPECT_EQ(changed, std::vector<std::string>{"Atlas"});
  const auto after = stored();
  EXPECT_EQ(after.saved->firstDay, yesterday("Europe/Rome"));
  EXPECT_EQ(after.saved->runMinute, 480);
  EXPECT_EQ(after.clock.zone.identifier(), "Europe/Rome");
  EXPECT_EQ(after.installed, (DiarySchedule::Runner{DiaryAgent::codex, codex, home / "atlas"}));
}

TEST_F(DiarySetupSheetTest, AnInstalledJobKeepsItsAgentAndAnEqualRunnerLeavesSystemdAlone) {
  turnedOn();
  const std::string firstDay = stored().saved->firstDay;
  auto sheet = opened("Atlas");
  EXPECT_EQ(sheet->mode(), Mode::quillfen);
  EXPECT_EQ(sheet->header()->chipRow()->findChildren<QWidget*>().isEmpty(), false);
  EXPECT_EQ(sheet->primaryButton()->text(), "Save");
  EXPECT_TRUE(sheet->findChild<SheetButton*>("diary-write-now")->isVisibleTo(sheet.get()));

  // The MCP mode offers Claude, but a save outside the schedule keeps the job's agent.
  sheet->setMode(Mode::mcp);
  sheet->setAgent(DiaryAgent::claude);
  sheet->setBrief("Only the highlights.");
  sheet->save(false);
  settle(*sheet);
  EXPECT_EQ(sheet->error(), std::nullopt);
  EXPECT_EQ(stored().saved->agent, DiaryAgent::codex);
  EXPECT_EQ(stored().saved->brief, "Only the highlights.");
  EXPECT_EQ(stored().saved->firstDay, firstDay);
  EXPECT_EQ(sheet->routine().agent, DiaryAgent::codex);

  sheet->setMode(Mode::quillfen);
  sheet->finish();
  ASSERT_TRUE(test::processEventsUntil([&] { return !sheet->isVisible(); }));
  EXPECT_EQ(calls(), "");
  EXPECT_EQ(changed, (std::vector<std::string>{"Atlas", "Atlas", "Atlas"}));
}

TEST_F(DiarySetupSheetTest, WriteNowStartsTheToolWithSevenArguments) {
  turnedOn();
  auto sheet = opened("Atlas");
  sheet->runNow();
  ASSERT_TRUE(test::processEventsUntil([&] { return std::filesystem::exists(home / "argv"); }));
  std::vector<std::string> argv;
  std::istringstream lines(*readRegularFile(home / "argv"));
  for (std::string line; std::getline(lines, line);) argv.push_back(line);
  EXPECT_EQ(argv, (std::vector<std::string>{"diary-run", ledger, sheet->saved()->id.text(), "codex", codex,
                                            home / "atlas", "--force"}));
  EXPECT_EQ(argv[2], unicode::uppercased(argv[2]));
  EXPECT_EQ(sheet->error(), std::nullopt);
}

TEST_F(DiarySetupSheetTest, ASearchForAnAgentNoLongerChosenIsDropped) {
  auto codexAsked = std::make_shared<std::atomic<bool>>(false);
  auto release = std::make_shared<std::atomic<bool>>(false);
  const auto locate = [codexAsked, release](DiaryAgent agent) -> std::optional<std::string> {
    if (agent == DiaryAgent::claude) return "/found/claude";
    *codexAsked = true;
    while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return "/found/codex";
  };
  DiarySetupSheet::Inputs inputs;
  inputs.database = ledger;
  inputs.projects = projects();
  inputs.cli = cli;
  inputs.locate = locate;
  DiarySetupSheet sheet(std::move(inputs));
  sheet.show();
  ASSERT_TRUE(test::processEventsUntil([&] { return codexAsked->load() && !sheet.busy(); }));
  EXPECT_TRUE(sheet.locating());
  EXPECT_EQ(sheet.form()->agentLine()->fullText(), "Looking for Codex\u2026");
  sheet.setAgent(DiaryAgent::claude);
  ASSERT_TRUE(test::processEventsUntil([&] { return !sheet.locating(); }));
  EXPECT_EQ(sheet.executable(), "/found/claude");
  *release = true;
  QTest::qWait(200);
  EXPECT_EQ(sheet.executable(), "/found/claude");
  EXPECT_FALSE(sheet.locating());
}

TEST_F(DiarySetupSheetTest, TurningOffAndAFailedInstallShowTheJobAsItStands) {
  turnedOn();
  auto sheet = opened("Atlas");
  // A new folder installs again; the enable fails after the old job was removed.
  home.write("bin/fail", "enable\n");
  std::filesystem::create_directories(home / "elsewhere");
  sheet->setFolder(home / "elsewhere");
  sheet->finish();
  settle(*sheet);
  ASSERT_TRUE(sheet->error());
  EXPECT_EQ(*sheet->error(), "The system couldn\u2019t change the Diary schedule. no user manager");
  EXPECT_FALSE(sheet->installed());
  EXPECT_EQ(sheet->primaryButton()->text(), "Turn on");
  EXPECT_FALSE(sheet->findChild<SheetButton*>("diary-write-now")->isVisibleTo(sheet.get()));
  // The routine was stored before the install failed.
  EXPECT_EQ(stored().saved->id, sheet->saved()->id);

  std::filesystem::remove(home / "bin/fail");
  sheet->finish();
  ASSERT_TRUE(test::processEventsUntil([&] { return !sheet->isVisible(); }));
  calls();
  sheet = opened("Atlas");
  ASSERT_TRUE(sheet->installed());
  changed.clear();
  sheet->turnOff();
  ASSERT_TRUE(test::processEventsUntil([&] { return !sheet->installed(); }));
  EXPECT_NE(calls().find("disable --now"), std::string::npos);
  EXPECT_EQ(changed, std::vector<std::string>{"Atlas"});
  EXPECT_EQ(sheet->primaryButton()->text(), "Turn on");
  EXPECT_EQ(sheet->mode(), Mode::quillfen);
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_FALSE(stored().installed);
}

TEST_F(DiarySetupSheetTest, CopyingThePromptSavesTheBriefFirst) {
  auto sheet = opened("Beta");
  sheet->setBrief("Keep it short.");
  sheet->copyPrompt();
  ASSERT_TRUE(test::processEventsUntil([&] { return sheet->copied(); }));
  ASSERT_TRUE(sheet->saved());
  EXPECT_EQ(sheet->saved()->brief, "Keep it short.");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            DiaryGuide::prompt("Beta", sheet->saved()->id, cli, ledger));
  EXPECT_EQ(sheet->form()->copyPromptButton()->text(), "Copied");
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_TRUE(test::processEventsUntil([&] { return !sheet->copied(); }, 4000));
  EXPECT_EQ(sheet->form()->copyPromptButton()->text(), "Copy prompt");

  sheet->setBrief(" \n ");
  EXPECT_FALSE(sheet->form()->copyPromptButton()->isEnabled());
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
}

TEST_F(DiarySetupSheetTest, TheConnectionStepsFollowTheScopeAndTheSavedRoutine) {
  auto sheet = opened("Atlas");
  sheet->setMode(Mode::mcp);
  const auto shows = [&](const char* name) { return sheet->form()->connectionSteps()->findChild<QWidget*>(name) != nullptr; };
  sheet->setAllProjects(false);
  EXPECT_TRUE(shows("diary-create-connection"));
  sheet->setAllProjects(true);
  EXPECT_FALSE(shows("diary-create-connection"));
  EXPECT_EQ(sheet->form()->connectionSteps()->findChildren<SheetCopyRow*>().size(), 2);
  sheet->setAllProjects(false);
  sheet->form()->connectionSteps()->findChild<SheetButton*>("diary-create-connection")->click();
  settle(*sheet);
  ASSERT_TRUE(sheet->saved());
  EXPECT_FALSE(shows("diary-create-connection"));
  EXPECT_TRUE(sheet->isVisible());
}

TEST_F(DiarySetupSheetTest, WithoutProjectsThereIsNothingToSetUp) {
  DiarySetupSheet::Inputs inputs;
  inputs.database = ledger;
  inputs.cli = cli;
  DiarySetupSheet sheet(std::move(inputs));
  sheet.show();
  EXPECT_EQ(sheet.form(), nullptr);
  EXPECT_EQ(sheet.header()->titleLabel()->fullText(), "Diary");
  EXPECT_FALSE(sheet.primaryButton()->isEnabled());
  EXPECT_EQ(sheet.primaryButton()->text(), "Done");
}

TEST_F(DiarySetupSheetTest, ADiaryNotificationRefreshesTheLastRun) {
  turnedOn();
  auto sheet = opened("Atlas");
  EXPECT_FALSE(sheet->attempt());
  {
    Database db = Schema::open(ledger);
    db.execute("INSERT INTO settings(key, value) VALUES (?, ?)",
               {"diary_schedule_status/" + sheet->saved()->id.text(), std::string(R"({"message": "", "at": 1.5})")});
  }
  emit events.diaryChanged();
  ASSERT_TRUE(test::processEventsUntil([&] { return sheet->attempt().has_value(); }));
  EXPECT_EQ(sheet->attempt()->at, 1.5);
  EXPECT_TRUE(sheet->form()->statusText()->text().startsWith("Last run "));
  EXPECT_TRUE(sheet->form()->statusText()->text().endsWith(" saved the diary."));
  EXPECT_FALSE(sheet->form()->runLogButton()->isVisibleTo(sheet.get()));
}

}  // namespace
}  // namespace pendrel
