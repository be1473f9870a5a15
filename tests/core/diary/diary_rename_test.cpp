// The one-time renaming of late-cutoff workdays to their end day.
#include "core/diary/diary_store.h"

#include <gtest/gtest.h>

#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/settings.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using testing::rows;
using test::TempFolder;

std::string window(std::int64_t start, const std::string& zone) {
  return R"({"start": )" + std::to_string(start) + R"(, "end": )" + std::to_string(start + 86400000) +
         R"(, "timezone": ")" + zone + "\"}";
}

// Ledgers open here as in the programs, with the renaming as their last step.
[[maybe_unused]] const bool renamingRegistered = (Schema::registerOpenStep(DiaryStore::lateWorkdaysRenameStep), true);

class DiaryRenameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.script("INSERT INTO projects VALUES ('A', 'Me', 'internal'), ('B', 'Me', 'internal')");
    // A fresh ledger has had its renaming; these tests stand for older ones.
    db.execute("DELETE FROM settings WHERE key = 'diary_late_workdays_renamed'");
  }
  void add(const std::string& project, const std::string& day, const std::string& windowText) {
    db.execute("INSERT INTO diary_entries (project, work_date, window, through, revision, content) "
               "VALUES (?, ?, ?, 0, 1, '{}')",
               {project, day, windowText});
  }
  std::string days() { return rows(db, "SELECT project, work_date FROM diary_entries ORDER BY project, work_date"); }

  TempFolder folder;
  std::string path = folder / "ledger.sqlite3";
  Database db = Schema::open(path);
};

TEST_F(DiaryRenameTest, MovesEntriesWhoseWindowStartsAtNoonOrLaterOnTheirOwnDate) {
  add("A", "2025-03-10", window(1741626000000, "Europe/Rome"));      // 18:00 on its date: moves
  add("A", "2025-03-06", window(1741258800000, "Europe/Rome"));      // 12:00 exactly: moves
  add("A", "2025-03-05", window(1741172340000, "Europe/Rome"));      // 11:59: stays
  add("A", "2025-03-20", window(1742490000000, "Europe/Rome"));      // a run of two late days
  add("A", "2025-03-21", window(1742576400000, "Europe/Rome"));      //   moves newest first
  add("A", "2025-03-25", window(1742922000000, "Europe/Rome"));      // late, but its end day
  add("A", "2025-03-26", window(1742922000000, "Europe/Rome"));      //   holds the same workday
  add("B", "2025-03-10", window(1741651200000, "America/New_York"));  // 20:00 in its own zone
  add("B", "2025-03-03", window(1740934800000, "Europe/Rome"));      // starts the day before
  add("B", "2025-03-04", "{");                                        // unreadable window
  add("B", "2025-03-05", window(1741280400000 - 86400000, "Mars/Base"));
  add("B", "2025-03-06", R"({"start": 1741280400000, "timezone": "Europe/Rome"})");
  add("B", "2025-3-6", window(1741280400000, "Europe/Rome"));         // not a day
  add("B", "2025-03-07", window(9000000000000000000, "Europe/Rome"));  // out of any calendar
  add("B", "2025-03-08", R"({"start": 9223372036854775807, "end": 0, "timezone": "Europe/Rome"})");
  add("B", "2025-03-09", R"({"start": -9223372036854775808, "end": 0, "timezone": "America/New_York"})");
  DiaryStore::renameLateWorkdays(db);
  EXPECT_EQ(days(),
            R"([["A", "2025-03-05"], ["A", "2025-03-07"], ["A", "2025-03-11"], ["A", "2025-03-21"], )"
            R"(["A", "2025-03-22"], ["A", "2025-03-25"], ["A", "2025-03-26"], )"
            R"(["B", "2025-03-03"], ["B", "2025-03-04"], ["B", "2025-03-05"], ["B", "2025-03-06"], )"
            R"(["B", "2025-03-07"], ["B", "2025-03-08"], ["B", "2025-03-09"], ["B", "2025-03-11"], ["B", "2025-3-6"]])");
  EXPECT_FALSE(db.inTransaction());
}

TEST_F(DiaryRenameTest, RunsOncePerLedger) {
  add("A", "2025-03-10", window(1741626000000, "Europe/Rome"));
  DiaryStore::renameLateWorkdaysOnce(db);
  EXPECT_EQ(Store::setting(db, "diary_late_workdays_renamed"), "1");
  EXPECT_EQ(days(), R"([["A", "2025-03-11"]])");
  // Once the setting exists, whatever its value, nothing moves any more.
  Store::setSetting(db, "diary_late_workdays_renamed", "0");
  add("B", "2025-03-10", window(1741626000000, "Europe/Rome"));
  DiaryStore::renameLateWorkdaysOnce(db);
  EXPECT_EQ(days(), R"([["A", "2025-03-11"], ["B", "2025-03-10"]])");
}

TEST_F(DiaryRenameTest, FailedRenamingMovesNothingAndFailsTheOpen) {
  add("A", "2025-03-20", window(1742490000000, "Europe/Rome"));
  add("A", "2025-03-21", window(1742576400000, "Europe/Rome"));
  // The newest entry moves first; refusing the second move must undo the first.
  db.script("CREATE TRIGGER refuse BEFORE UPDATE ON diary_entries WHEN OLD.work_date = '2025-03-20' "
            "BEGIN SELECT RAISE(ABORT, 'moves refused'); END");
  try {
    Schema::open(path);
    FAIL();
  } catch (const SQLiteError& error) {
    EXPECT_EQ(error.message(), "moves refused");
  }
  EXPECT_EQ(days(), R"([["A", "2025-03-20"], ["A", "2025-03-21"]])");
  EXPECT_EQ(Store::setting(db, "diary_late_workdays_renamed"), std::nullopt);
  // The next open tries again.
  db.script("DROP TRIGGER refuse");
  Schema::open(path);
  EXPECT_EQ(days(), R"([["A", "2025-03-21"], ["A", "2025-03-22"]])");
  EXPECT_EQ(Store::setting(db, "diary_late_workdays_renamed"), "1");
}

}  // namespace
}  // namespace pendrel
