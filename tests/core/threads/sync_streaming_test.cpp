// Long files reach the writer in batches: the ledger of whole files, none of a file that fails or changes midway, no endless wait.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/agents/sync.h"
#include "core/engine/ledger/schema.h"
#include "core/platform/files.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// A file of the test source: its first line the number of entries it gives,
// then an optional "fail K" or "change K" (the read throws, or the file grows,
// once K entries are given), then padding that only makes the file longer.
std::string fileText(int entries, const std::string& event = "", std::size_t padding = 0) {
  return std::to_string(entries) + "\n" + event + "\n" + std::string(padding, '.') + "\n";
}

// Reads such a file: first the removal of the row "old:<file>" and a rate
// limit, so that a file dropped midway shows whether they were undone; then
// its entries.
void readTestFile(const std::string& path, ImportStats&, const ItemSink& sink) {
  std::ifstream in(path);
  int entries = 0;
  std::string event;
  in >> entries;
  in.ignore();
  std::getline(in, event);
  std::istringstream words(event);
  std::string kind;
  int at = -1;
  words >> kind >> at;
  const std::string name = path.substr(path.find_last_of('/') + 1);
  sink(ImportItem::remove("old:" + name));
  sink(ImportItem::limits("codex", JSON::object({{"observed_at", entries}, {"file", name}})));
  for (int i = 0; i < entries; ++i) {
    if (i == at && kind == "fail") throw std::runtime_error("failed midway");
    if (i == at && kind == "change") std::ofstream(path, std::ios::app) << "grown\n";
    sink(ImportItem::entry({{"id", name + ":" + std::to_string(i)}, {"kind", "usage"}, {"at", i}}));
  }
}

class SyncStreamingTest : public ::testing::Test {
 protected:
  std::vector<FileSource> sources(std::vector<std::string> files) {
    return {FileSource{"codex", {}, readTestFile, [files] { return files; }, false}};
  }

  // A new ledger holding an "old:<file>" row for each of the files.
  Database ledger(const std::string& name, const std::vector<std::string>& files) {
    Database db = Schema::open(folder_ / name);
    for (const std::string& file : files) {
      db.execute("INSERT INTO entries (id, kind, at) VALUES (?, 'usage', 0)",
                 {"old:" + file.substr(file.find_last_of('/') + 1)});
    }
    return db;
  }

  static std::string state(Database& db) {
    return testing::rows(db, "SELECT id, at FROM entries ORDER BY rowid") + "\n" +
           testing::rows(db, "SELECT * FROM sources ORDER BY path") + "\n" +
           testing::rows(db, "SELECT * FROM settings WHERE key <> 'importer_version' ORDER BY key");
  }

  static Sync::Options options(unsigned workers, std::size_t streamBatch) {
    Sync::Options chosen;
    chosen.workers = workers;
    chosen.streamBatch = streamBatch;
    chosen.opencode = ":memory:";
    return chosen;
  }

  test::TempFolder folder_;
};

// Whatever the batch size and the workers, the import stores what it stores
// when every file reaches the writer whole; a file that fails or changes
// after batches of it were stored leaves none of its rows, its removal and
// rate limit undone, and is deferred.
TEST_F(SyncStreamingTest, BatchedFilesStoreWhatWholeFilesStore) {
  const std::vector<std::string> files = {
      folder_.write("a.jsonl", fileText(2)),          folder_.write("b.jsonl", fileText(9)),
      folder_.write("c.jsonl", fileText(8, "fail 6")), folder_.write("d.jsonl", fileText(3)),
      folder_.write("e.jsonl", fileText(7, "change 5")), folder_.write("f.jsonl", fileText(12)),
      folder_.write("g.jsonl", fileText(0)),
  };
  Database whole = ledger("whole.sqlite3", files);
  const JSON wholeStats = Sync::run(whole, options(2, 1000), sources(files));
  EXPECT_EQ(wholeStats["files_read"], JSON(5));
  EXPECT_EQ(wholeStats["files_deferred"], JSON(2));
  EXPECT_EQ(wholeStats["source_errors"], JSON::strings({"codex: c.jsonl: Error: failed midway"}));
  EXPECT_EQ(testing::rows(whole, "SELECT id FROM entries WHERE id GLOB 'old:*' ORDER BY id"),
            R"([["old:c.jsonl"], ["old:e.jsonl"]])");
  EXPECT_EQ(testing::rows(whole, "SELECT count(*) FROM entries WHERE id GLOB '[ce].jsonl:*'"), "[[0]]");

  struct Case {
    unsigned workers;
    std::size_t streamBatch;
  };
  for (const Case c : {Case{1, 1}, Case{1, 3}, Case{2, 2}, Case{4, 3}, Case{3, 5}}) {
    const std::string name = std::to_string(c.workers) + "-" + std::to_string(c.streamBatch);
    Database batched = ledger(name + ".sqlite3", files);
    const JSON stats = Sync::run(batched, options(c.workers, c.streamBatch), sources(files));
    EXPECT_EQ(stats.pythonText(2), wholeStats.pythonText(2)) << name;
    EXPECT_EQ(state(batched), state(whole)) << name;
    EXPECT_FALSE(batched.inTransaction()) << name;
  }
}

// With one worker, a long file listed after a short one falls due first (the
// pool starts long files ahead), and its reader waits for the writer while
// the writer wants the short file: the waiting reader must lend its place,
// or the import never ends. Several rounds, since which comes first varies.
TEST_F(SyncStreamingTest, OneWorkerFinishesSeveralLongFiles) {
  for (int round = 0; round < 10; ++round) {
    const std::string prefix = "r" + std::to_string(round) + "/";
    const std::vector<std::string> files = {
        folder_.write(prefix + "a.jsonl", fileText(300, "", 200)), folder_.write(prefix + "b.jsonl", fileText(5)),
        folder_.write(prefix + "c.jsonl", fileText(40, "", 4000)), folder_.write(prefix + "d.jsonl", fileText(40, "", 4000)),
        folder_.write(prefix + "e.jsonl", fileText(40, "", 4000)),
    };
    Database db = ledger("one" + std::to_string(round) + ".sqlite3", files);
    const JSON stats = Sync::run(db, options(1, 4), sources(files));
    EXPECT_EQ(stats["files_read"], JSON(5)) << round;
    EXPECT_EQ(testing::rows(db, "SELECT count(*) FROM entries"), "[[425]]") << round;
  }
}

}  // namespace
}  // namespace pendrel
