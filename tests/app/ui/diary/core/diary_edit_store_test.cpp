// The editors' saves on a real ledger: the whole map replaces the stored edits, and a gone record is refused.
#include "app/ui/diary/core/diary_edit_store.h"

#include <gtest/gtest.h>

#include "core/diary/diary_retro_store.h"
#include "core/diary/diary_store.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "tests/support/engine_errors.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using test::errorMessage;

class DiaryEditStoreTest : public ::testing::Test {
 protected:
  DiaryEditStoreTest() {
    Database db = Schema::open(ledger);
    db.execute("INSERT INTO projects(name, kind) VALUES ('Atlas', 'internal')");
    db.execute("INSERT INTO diary_entries VALUES ('Atlas', '2026-03-16', "
               "'{\"start\": 0, \"end\": 1, \"timezone\": \"UTC\"}', 1, 1, "
               "'{\"headline\": \"Agent\", \"summary\": \"s\"}', '{\"summary\": \"Mine\"}')");
    for (const char* project : {"'Atlas'", "NULL"}) {
      db.execute(std::string("INSERT INTO diary_retros (project, period, revision, content, edits, written_at) VALUES (") +
                 project + ", '2026-02', 1, '{\"headline\": \"Agent\", \"summary\": \"s\"}', '{\"headline\": \"Mine\"}', 1)");
    }
  }
  DiaryEntry entry() {
    Database db = Schema::open(ledger);
    return *DiaryStore::entry(db, "Atlas", "2026-03-16");
  }
  DiaryRetro retro(const std::optional<std::string>& project) {
    Database db = Schema::open(ledger);
    return *DiaryRetroStore::retro(db, project, DiaryPeriod::parse("2026-02"));
  }

  test::TempFolder folder;
  std::string ledger = folder / "ledger.sqlite3";
};

TEST_F(DiaryEditStoreTest, TheSavedMapReplacesTheStoredEdits) {
  DiaryEditStore::saveEntry(ledger, entry(), {{"headline", "Ours"}, {"outcomes", ""}});
  EXPECT_EQ(entry().edits, (DiaryEdits{{"headline", "Ours"}, {"outcomes", ""}}));
  EXPECT_EQ(entry().revision, 1);
  DiaryEditStore::saveRetro(ledger, retro(std::nullopt), {{"summary", "All of ours"}});
  EXPECT_EQ(retro(std::nullopt).edits, (DiaryEdits{{"summary", "All of ours"}}));
  EXPECT_EQ(retro("Atlas").edits, (DiaryEdits{{"headline", "Mine"}}));
}

TEST_F(DiaryEditStoreTest, ARecordGoneSinceItWasReadIsRefusedAndNothingIsWritten) {
  const DiaryEntry loaded = entry();
  const DiaryRetro combined = retro(std::nullopt);
  {
    Database db = Schema::open(ledger);
    db.execute("UPDATE diary_entries SET work_date = '2026-03-17'");
    db.execute("DELETE FROM diary_retros WHERE project IS NULL");
  }
  EXPECT_EQ(errorMessage([&] { DiaryEditStore::saveEntry(ledger, loaded, {{"headline", "Lost?"}}); },
                         EngineError::Kind::notFound),
            "This diary entry no longer exists. Reload the Diary and edit it again.");
  EXPECT_EQ(errorMessage([&] { DiaryEditStore::saveRetro(ledger, combined, {{"headline", "Lost?"}}); },
                         EngineError::Kind::notFound),
            "This retrospective no longer exists. Reload the Diary and edit it again.");
  Database db = Schema::open(ledger);
  EXPECT_EQ(DiaryStore::entry(db, "Atlas", "2026-03-17")->edits, (DiaryEdits{{"summary", "Mine"}}));
}

TEST_F(DiaryEditStoreTest, ALedgerThatCannotBeOpenedFailsWithItsMessage) {
  try {
    // A file stands where the folder would be.
    DiaryEditStore::saveEntry(ledger + "/inner.sqlite3", entry(), {});
    FAIL() << "saved below a file";
  } catch (const std::exception& error) {
    EXPECT_STRNE(error.what(), "");
  }
}

}  // namespace
}  // namespace pendrel
