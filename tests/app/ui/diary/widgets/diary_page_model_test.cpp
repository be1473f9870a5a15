// The Diary page's state over a real ledger with a fixed now: rows, earlier days, failed loads and overtaken loads.
#include "app/ui/diary/diary_page_model.h"

#include <gtest/gtest.h>

#include "app/runner/ledger_runner.h"
#include "core/engine/base/day.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// 2026-03-16 12:00 UTC: workday 2026-03-16 under the default clock.
const std::int64_t now = Day::parse("2026-03-16").midnight(TimeZone::utc()) + 12 * 3600000LL;

class DiaryPageModelTest : public ::testing::Test {
 protected:
  DiaryPageModelTest() {
    Database db = Schema::open(ledger);
    db.execute("INSERT INTO clients(name) VALUES ('Acme')");
    db.execute("INSERT INTO projects(name, kind, client) VALUES ('Atlas', 'billable', 'Acme'), ('Beacon', 'internal', NULL)");
    for (const char* day : {"2026-01-10", "2026-03-05", "2026-03-12"}) add(db, "Atlas", day);
  }
  ~DiaryPageModelTest() override { Ledger::waitForAll(); }

  static void add(Database& db, const std::string& project, const std::string& day) {
    db.execute("INSERT INTO diary_entries VALUES ('" + project + "', '" + day +
               "', '{\"start\": 0, \"end\": 1, \"timezone\": \"UTC\"}', 1, 1, '{\"headline\": \"On " + day +
               "\", \"summary\": \"s\"}', '{}')");
  }
  bool settle() {
    return test::processEventsUntil([&] { return !model.loading(); });
  }
  static std::string describe(const std::vector<DiaryTimeline::Row>& rows) {
    std::string text;
    for (const auto& row : rows) {
      text += row.kind == DiaryTimeline::Row::Kind::day ? row.day : row.from + ".." + row.to;
      text += " ";
    }
    return text;
  }

  QApplication& application = test::application();
  test::TempFolder folder;
  std::string ledger = folder / "ledger.sqlite";
  DiaryPageModel model{{ledger, "UTC", {Project{"Atlas", "Acme"}, Project{"Beacon"}}, {"Acme"}, [] { return now; }}};
};

TEST_F(DiaryPageModelTest, AFirstLoadGivesTheTimelineRowsAndOffersEarlierDays) {
  EXPECT_TRUE(model.rows().empty());
  model.reload();
  ASSERT_TRUE(settle());
  ASSERT_FALSE(model.error()) << *model.error();
  EXPECT_EQ(model.currentDay(), "2026-03-16");
  EXPECT_EQ(describe(model.rows()),
            "2026-03-16..2026-03-16 2026-03-13..2026-03-15 2026-03-12 2026-03-06..2026-03-11 2026-03-05 "
            "2026-03-03..2026-03-04 ");
  EXPECT_TRUE(model.hasEarlierDays());

  model.showEarlierDays();
  ASSERT_TRUE(settle());
  EXPECT_EQ(model.span(), 28);
  EXPECT_EQ(model.rows().back().from, "2026-02-17");
}

TEST_F(DiaryPageModelTest, WithTheOldestEntryShownThereAreNoEarlierDays) {
  Schema::open(ledger).execute("DELETE FROM diary_entries WHERE work_date = '2026-01-10'");
  model.reload();
  ASSERT_TRUE(settle());
  EXPECT_FALSE(model.hasEarlierDays());
}

TEST_F(DiaryPageModelTest, AFailedLoadKeepsTheEntriesAndSetsTheError) {
  model.reload();
  ASSERT_TRUE(settle());
  ASSERT_EQ(model.entries().size(), 2u);
  {
    Database db = Schema::open(ledger);
    db.execute("DROP TABLE diary_entries");
    db.execute("CREATE TABLE diary_entries (work_date TEXT)");
  }
  model.reload();
  ASSERT_TRUE(settle());
  ASSERT_TRUE(model.error());
  EXPECT_EQ(model.error()->rfind("Couldn\u2019t load the diary. ", 0), 0u);
  EXPECT_EQ(model.entries().size(), 2u);
}

TEST_F(DiaryPageModelTest, OfTwoQuickReloadsOnlyTheSecondLands) {
  // Both wait on the held ledger, so they end in either order once it is let go.
  for (int round = 0; round < 5; ++round) {
    DiaryPageModel quick{{ledger, "UTC", {}, {}, [] { return now; }}};
    {
      Database lock = Schema::open(ledger);
      lock.execute("BEGIN EXCLUSIVE");
      quick.reload();
      for (int press = 0; press < 4; ++press) quick.showEarlierDays();
      lock.execute("ROLLBACK");
    }
    ASSERT_TRUE(test::processEventsUntil([&] { return !quick.loading(); }));
    // Only 70 days reach the entry of 2026-01-10.
    EXPECT_EQ(quick.span(), 70);
    EXPECT_EQ(quick.entries().size(), 3u);
    Ledger::waitForAll();
  }
}

TEST_F(DiaryPageModelTest, TheRowsAreMadeAgainOnlyWhenTheEntriesOrFiltersChanged) {
  const auto days = [&] {
    std::string text;
    for (const auto& row : model.rows()) {
      if (row.kind == DiaryTimeline::Row::Kind::day) text += row.day + " ";
    }
    return text;
  };
  model.reload();
  ASSERT_TRUE(settle());
  const auto read = model.sharedRows();
  EXPECT_EQ(days(), "2026-03-12 2026-03-05 ");
  // The same entries read again: the same rows, not a copy.
  model.reload();
  ASSERT_TRUE(settle());
  EXPECT_EQ(model.sharedRows(), read);

  model.setProject("Beacon");
  EXPECT_EQ(days(), "");
  model.setClient("Acme");
  EXPECT_EQ(days(), "2026-03-12 2026-03-05 ");
  ASSERT_TRUE(settle());
  {
    Database db = Schema::open(ledger);
    add(db, "Atlas", "2026-03-09");
  }
  model.reload();
  ASSERT_TRUE(settle());
  EXPECT_EQ(days(), "2026-03-12 2026-03-09 2026-03-05 ");
}

TEST_F(DiaryPageModelTest, FiltersNarrowTheEntriesAndAClientChangeDropsAForeignProject) {
  model.reload();
  ASSERT_TRUE(settle());
  model.setProject("Beacon");
  EXPECT_TRUE(model.shown().empty());
  model.setClient("Acme");
  EXPECT_EQ(model.project(), std::nullopt);
  EXPECT_EQ(model.shown().size(), 2u);
  model.didChange("Beacon");
  EXPECT_EQ(model.client(), std::nullopt);
  EXPECT_EQ(model.project(), "Beacon");
  model.didChange("Atlas");
  EXPECT_EQ(model.client(), "Acme");
  model.setSnapshot({Project{"Beacon"}}, {});
  EXPECT_EQ(model.project(), std::nullopt);
  ASSERT_TRUE(settle());
}

}  // namespace
}  // namespace pendrel
