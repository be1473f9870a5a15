// The batches of an import: when a batch ends before its span, and whether the replica clean-up goes in the open batch or after it.
#include "core/agents/sync_batches.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/agents/sync.h"
#include "core/engine/ledger/schema.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/temp_folder.h"

namespace pendrel::Sync {
namespace {

using std::chrono::milliseconds;

// Records each time an import sets its interrupted marker: a batch ended before the last.
constexpr const char* markTrigger =
    "CREATE TABLE marks (n); CREATE TRIGGER mark AFTER INSERT ON settings WHEN NEW.key = "
    "'agent_import_interrupted' BEGIN INSERT INTO marks VALUES (1); END";

// A batch past half its span ends before the clean-up only when the clean-up,
// at the row time given for each replica row, could take it past its span.
// An ended batch leaves the interrupted marker, which a trigger records.
TEST(SyncBatchesTest, TheCleanUpStaysInTheOpenBatchUnlessItCouldTakeItPastItsSpan) {
  struct Case {
    const char* name;
    milliseconds open;
    Batches::Clock::duration rowTime;
    bool ended;
  };
  const Case cases[] = {
      {"a short clean-up past half the span", milliseconds(1100), std::chrono::microseconds(1), false},
      {"a clean-up that could pass the span", milliseconds(1100), milliseconds(200), true},
      {"no row time known, past half the span", milliseconds(1100), {}, true},
      {"no row time known, within half the span", milliseconds(0), {}, false},
  };
  for (const Case& c : cases) {
    test::TempFolder folder;
    Database db = Schema::open(folder / "ledger.sqlite3");
    db.script(markTrigger);
    {
      // A long span: a busy machine must not pass it while the test sleeps.
      Batches batches(db, milliseconds(2000));
      // Five replica rows whose original another row holds: the clean-up drops them all.
      batches.open().script(
          "INSERT INTO entries (id, kind, at, provider, dedupe_key, replica) VALUES ('original', 'usage', 1, "
          "'claude', 'k', 0), ('r1', 'usage', 1, 'claude', 'k', 1), ('r2', 'usage', 1, 'claude', 'k', 1), "
          "('r3', 'usage', 1, 'claude', 'k', 1), ('r4', 'usage', 1, 'claude', 'k', 1), ('r5', 'usage', 1, "
          "'claude', 'k', 1)");
      batches.wroteEntry();
      std::this_thread::sleep_for(c.open);
      batches.finish(false, c.rowTime);
    }
    EXPECT_EQ(testing::rows(db, "SELECT count(*) FROM marks"), c.ended ? "[[1]]" : "[[0]]") << c.name;
    EXPECT_EQ(testing::rows(db, "SELECT id FROM entries"), R"([["original"]])") << c.name;
    EXPECT_EQ(testing::rows(db, "SELECT * FROM settings WHERE key = 'agent_import_interrupted'"), "[]") << c.name;
    EXPECT_FALSE(db.inTransaction()) << c.name;
  }
}

// The writer waits inside its statement for a file still being read. That
// wait is no part of what writing a row takes: counted as such, the rows of
// the next file look as if they would take the batch past its span, and the
// batch ends long before it, costing a commit and its journal.
TEST(SyncBatchesTest, AWaitForASlowFileDoesNotEndTheBatchEarly) {
  test::TempFolder folder;
  Database db = Schema::open(folder / "ledger.sqlite3");
  db.script(markTrigger);
  const std::vector<std::string> files = {folder.write("a.jsonl", "{}\n"), folder.write("b.jsonl", "{}\n"),
                                          folder.write("c.jsonl", "{}\n")};
  const auto rows = [](const std::string& prefix, int count) {
    std::vector<ImportItem> items;
    for (int i = 0; i < count; ++i) {
      items.push_back(ImportItem::entry({{"id", prefix + std::to_string(i)}, {"kind", "usage"}, {"at", 1}}));
    }
    return items;
  };
  const std::vector<FileSource> sources = {FileSource{"claude", {},
                                                      [&](const std::string& path, ImportStats&) {
                                                        if (path == files[0]) return rows("a", 1);
                                                        if (path == files[2]) return rows("c", 400);
                                                        std::this_thread::sleep_for(milliseconds(500));
                                                        return rows("b", 1);
                                                      },
                                                      [&] { return files; }, false}};
  Sync::Options chosen;
  chosen.provider = "claude";
  chosen.workers = 1;
  // Far longer than the slow file takes, so only a wrong row time can end a batch.
  chosen.batchSpan = milliseconds(4000);
  const JSON stats = Sync::run(db, chosen, sources);
  EXPECT_EQ(stats["files_read"], JSON(3));
  EXPECT_EQ(testing::rows(db, "SELECT count(*) FROM entries"), "[[402]]");
  EXPECT_EQ(testing::rows(db, "SELECT count(*) FROM marks"), "[[0]]");
}

}  // namespace
}  // namespace pendrel::Sync
