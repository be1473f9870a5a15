// Loading, checking and saving a project's diary set-up on a real ledger, with a fake systemctl on PATH.
#include "app/ui/diary/core/diary_setup_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/diary/diary_store.h"
#include "core/engine/base/day.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "core/platform/files.h"
#include "tests/support/engine_errors.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// 10 March 2025, 12:00 UTC: the evening of the 10th in Tokyo, the early morning of the 11th in Kiritimati.
const std::int64_t now = 1741608000000;

class DiarySetupStoreTest : public ::testing::Test {
 protected:
  DiarySetupStoreTest()
      : home_("HOME", folder.path()),
        config_("XDG_CONFIG_HOME", folder / "config"),
        path_("PATH", (folder / "bin") + ":" + std::string(std::getenv("PATH"))) {
    folder.write("bin/systemctl", "#!/bin/sh\necho \"$*\" >> \"" + (folder / "calls") + "\"\n", 0755);
    tool = folder.write("tools/codex", "#!/bin/sh\n", 0755);
    cli = folder.write("app/PendrelCLI", "#!/bin/sh\n", 0755);
    std::filesystem::create_directories(folder / "work");
    Database db = Schema::open(ledger);
    db.execute("INSERT INTO projects(name, kind) VALUES ('Atlas', 'internal')");
  }
  std::string calls() {
    auto text = readRegularFile(folder / "calls").value_or("");
    std::filesystem::remove(folder / "calls");
    return text;
  }
  DiarySetupStore::Form form() const {
    DiarySetupStore::Form made;
    made.executable = tool;
    made.folder = folder / "work";
    made.cutoff = "05:00";
    made.runAt = "08:00";
    made.zone = "Asia/Tokyo";
    return made;
  }

  test::TempFolder folder;
  test::ScopedVariable home_;
  test::ScopedVariable config_;
  test::ScopedVariable path_;
  std::string ledger = folder / "ledger.sqlite3";
  std::string tool;
  std::string cli;
};

TEST_F(DiarySetupStoreTest, ChecksFieldsInTheOrderOfTheirMessages) {
  struct Case {
    std::string zone, cutoff;
    bool setTime;
    std::string runAt, folder, executable;
    bool schedule;
    std::string message;
  };
  const std::string work = folder / "work";
  const Case cases[] = {
      {"", "5:00", false, "", "", "", true, "Unknown time zone: "},
      {"Mars/Base", "05:00", false, "", work, tool, true, "Unknown time zone: Mars/Base"},
      {" Europe/Rome\n", "5:00", true, "99:99", "", "", true, "Use a time in HH:mm format."},
      {"UTC", "24:00", false, "", work, tool, false, "Use a valid 24-hour time."},
      {"UTC", "12:60", false, "", work, tool, false, "Use a valid 24-hour time."},
      {"UTC", "05:00", true, "8:00", "", "", true, "Use a time in HH:mm format."},
      {"UTC", "05:00", true, "24:00", work, tool, false, "Use a valid 24-hour time."},
      {"UTC", "05:00", false, "nonsense", "relative", "", true, "Choose an existing folder for the agent to work in."},
      {"UTC", "05:00", false, "", work, folder / "work", true,
       "Quillfen couldn\u2019t find the Codex command-line tool. Install it or choose it with Locate\u2026."},
      // Without scheduling the runner is not checked.
      {"UTC", "05:00", false, "nonsense", "", "", false, ""},
  };
  for (const Case& c : cases) {
    auto fields = form();
    fields.zone = c.zone;
    fields.cutoff = c.cutoff;
    fields.setTime = c.setTime;
    fields.runAt = c.runAt;
    fields.folder = c.folder;
    fields.executable = c.executable;
    EXPECT_EQ(test::errorMessage([&] { DiarySetupStore::prepare(fields, c.schedule, now); }), c.message)
        << c.zone << " " << c.cutoff << " " << c.runAt;
  }
}

TEST_F(DiarySetupStoreTest, FirstSaveStartsYesterdayInTheDiaryZoneAndKeepsTheInstalledAgent) {
  auto fields = form();
  fields.routine.firstDay = "";
  fields.setTime = true;
  const auto first = DiarySetupStore::prepare(fields, true, now);
  // 21:00 in Tokyo on 10 March: yesterday is the 9th.
  EXPECT_EQ(first.routine.firstDay, "2025-03-09");
  EXPECT_EQ(first.routine.runMinute, 480);
  EXPECT_EQ(first.clock.zone.identifier(), "Asia/Tokyo");
  EXPECT_EQ(first.runner, (DiarySchedule::Runner{DiaryAgent::codex, tool, folder / "work"}));
  fields.zone = "America/Los_Angeles";
  EXPECT_EQ(DiarySetupStore::prepare(fields, true, now).routine.firstDay, "2025-03-09");
  fields.zone = "Pacific/Kiritimati";
  EXPECT_EQ(DiarySetupStore::prepare(fields, true, now).routine.firstDay, "2025-03-10");

  fields.saved = fields.routine;
  fields.routine.firstDay = "2024-01-02";
  EXPECT_EQ(DiarySetupStore::prepare(fields, true, now).routine.firstDay, "2024-01-02");

  fields.installed = DiarySchedule::Runner{DiaryAgent::claude, tool, folder / "work"};
  EXPECT_EQ(DiarySetupStore::prepare(fields, false, now).routine.agent, DiaryAgent::claude);
  EXPECT_EQ(DiarySetupStore::prepare(fields, true, now).routine.agent, DiaryAgent::codex);
}

TEST_F(DiarySetupStoreTest, SavesLoadsAndInstallsOnlyWhatChanged) {
  const auto fresh = DiarySetupStore::load(ledger, "Atlas", now);
  EXPECT_FALSE(fresh.saved);
  EXPECT_EQ(fresh.routine.firstDay, "2025-03-09");
  EXPECT_EQ(fresh.routine.brief, DiaryRoutine::briefTemplate);
  EXPECT_EQ(fresh.clock.cutoff, 300);
  EXPECT_FALSE(fresh.installed);

  auto fields = form();
  fields.routine = fresh.routine;
  fields.cutoff = "13:00";
  const auto prepared = DiarySetupStore::prepare(fields, true, now);
  DiarySetupStore::commit(ledger, cli, "Atlas", prepared, true, std::nullopt);
  EXPECT_NE(calls().find("enable --now"), std::string::npos);

  const auto loaded = DiarySetupStore::load(ledger, "Atlas", now);
  EXPECT_EQ(loaded.saved, prepared.routine);
  EXPECT_EQ(loaded.clock, prepared.clock);
  EXPECT_EQ(loaded.installed, prepared.runner);
  EXPECT_FALSE(loaded.attempt);

  // The same runner again: the routine and clock are stored, systemd is left alone.
  fields.saved = loaded.saved;
  fields.routine.brief = "Shorter.";
  DiarySetupStore::commit(ledger, cli, "Atlas", DiarySetupStore::prepare(fields, true, now), true, loaded.installed);
  EXPECT_EQ(calls(), "");
  EXPECT_EQ(DiarySetupStore::load(ledger, "Atlas", now).saved->brief, "Shorter.");
  // Another folder installs again.
  std::filesystem::create_directories(folder / "elsewhere");
  fields.folder = folder / "elsewhere";
  DiarySetupStore::commit(ledger, cli, "Atlas", DiarySetupStore::prepare(fields, true, now), true, loaded.installed);
  EXPECT_NE(calls().find("enable --now"), std::string::npos);
  EXPECT_EQ(DiarySetupStore::load(ledger, "Atlas", now).installed->directory, folder / "elsewhere");
}

TEST_F(DiarySetupStoreTest, AClockThatCannotBeReadFailsTheLoad) {
  {
    Database db = Schema::open(ledger);
    db.execute("INSERT INTO settings(key, value) VALUES ('diary_cutoff', '5 am')");
  }
  EXPECT_EQ(test::errorMessage([&] { DiarySetupStore::load(ledger, "Atlas", now); }), "Use a time in HH:mm format.");
  EXPECT_FALSE(DiarySetupStore::lastAttempt(folder / "missing.sqlite3", UUID::random()));
}

}  // namespace
}  // namespace pendrel
