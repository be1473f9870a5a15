// A reload reads the clock, the current workday, the oldest date and the shown days' entries of a real ledger.
#include "app/ui/diary/core/diary_page_load.h"

#include <gtest/gtest.h>

#include "core/engine/base/day.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// 2026-03-16 12:00 UTC: workday 2026-03-16 under the default clock (UTC, cutoff 05:00).
const std::int64_t now = Day::parse("2026-03-16").midnight(TimeZone::utc()) + 12 * 3600000LL;

class DiaryPageLoadTest : public ::testing::Test {
 protected:
  DiaryPageLoadTest() {
    Database db = Schema::open(ledger);
    db.execute("INSERT INTO projects(name, kind) VALUES ('Atlas', 'internal'), ('Beacon', 'internal')");
    for (const char* day : {"2026-01-10", "2026-03-05", "2026-03-12"}) add(db, "Atlas", day);
    add(db, "Beacon", "2026-03-03");
  }
  static void add(Database& db, const std::string& project, const std::string& day) {
    db.execute("INSERT INTO diary_entries VALUES ('" + project + "', '" + day +
               "', '{\"start\": 0, \"end\": 1, \"timezone\": \"UTC\"}', 1, 1, '{\"headline\": \"On " + day +
               "\", \"summary\": \"s\"}', '{}')");
  }
  std::vector<std::string> days(const std::vector<DiaryEntry>& entries) {
    std::vector<std::string> list;
    for (const auto& e : entries) list.push_back(e.project + " " + e.day);
    return list;
  }

  test::TempFolder folder;
  std::string ledger = folder / "ledger.sqlite";
};

TEST_F(DiaryPageLoadTest, ReadsTheShownDaysOfEveryProjectAndTheOldestDate) {
  const auto loaded = DiaryPageLoad::load({ledger, 14, std::nullopt, now});
  ASSERT_FALSE(loaded.error) << *loaded.error;
  EXPECT_EQ(loaded.currentDay, "2026-03-16");
  EXPECT_EQ(loaded.clock->cutoff, 300);
  EXPECT_EQ(loaded.oldest, std::optional<std::string>("2026-01-10"));
  EXPECT_EQ(days(*loaded.entries), (std::vector<std::string>{"Atlas 2026-03-12", "Atlas 2026-03-05", "Beacon 2026-03-03"}));
  EXPECT_EQ(loaded.presence, AgentPresence::Status::never());

  const auto wider = DiaryPageLoad::load({ledger, 70, std::nullopt, now});
  EXPECT_EQ(wider.entries->size(), 4u);
}

TEST_F(DiaryPageLoadTest, AFailureKeepsWhatTheEarlierStepsReadAndSaysWhy) {
  // The first load runs the ledger's one-time diary step; afterwards only reading the entries fails.
  ASSERT_FALSE(DiaryPageLoad::load({ledger, 14, std::nullopt, now}).error);
  Database db = Schema::open(ledger);
  db.execute("DROP TABLE diary_entries");
  db.execute("CREATE TABLE diary_entries (work_date TEXT)");
  const auto loaded = DiaryPageLoad::load({ledger, 14, std::nullopt, now});
  ASSERT_TRUE(loaded.error);
  EXPECT_EQ(loaded.error->rfind("Couldn\u2019t load the diary. ", 0), 0u) << *loaded.error;
  EXPECT_GT(loaded.error->size(), std::string("Couldn\u2019t load the diary. ").size());
  EXPECT_EQ(loaded.currentDay, "2026-03-16");
  ASSERT_TRUE(loaded.oldest);
  EXPECT_FALSE(*loaded.oldest);
  EXPECT_FALSE(loaded.entries);
  EXPECT_FALSE(loaded.presence);
}

TEST_F(DiaryPageLoadTest, PresenceIsAbsentWithoutALedgerAndReadOtherwise) {
  EXPECT_EQ(DiaryPageLoad::presence(folder / "missing.sqlite", std::nullopt, now), std::nullopt);
  EXPECT_EQ(DiaryPageLoad::presence(ledger, "Atlas", now), AgentPresence::Status::never());
}

}  // namespace
}  // namespace pendrel
