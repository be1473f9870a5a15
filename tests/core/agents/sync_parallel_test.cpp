// The import on several workers: the same ledger and statistics as with one, batches that survive a failure, and a clean stop.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/agents/sync.h"
#include "core/agents/sync_batches.h"
#include "core/engine/base/error.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/settings.h"
#include "core/platform/files.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;
const std::string kFixtures = std::string(PENDREL_FIXTURES_DIR) + "/agents/";

std::string fixture(const std::string& name) { return *readRegularFile(kFixtures + name); }

// The text with its March and April dates moved by `shift` days, so copies of a
// fixture give rows of the same ids with other values: the order in which
// they are applied then shows in the ledger.
std::string shifted(std::string text, int shift) {
  for (const std::string date : {"2025-04-0", "2025-03-0"}) {
    for (std::size_t at = 0; (at = text.find(date, at)) != std::string::npos; at += date.size() + 1) {
      const int day = text[at + date.size()] - '0';
      if (day >= 1 && day <= 9) text[at + date.size()] = static_cast<char>('1' + (day - 1 + shift) % 9);
    }
  }
  return text;
}

// The processes this test process started that still exist, zombies included.
std::vector<std::string> children() {
  std::vector<std::string> found;
  const std::string self = std::to_string(::getpid());
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (name) state ppid ...
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state;
    std::string parent;
    rest >> state >> parent;
    if (parent == self) found.push_back(line);
  }
  return found;
}

std::size_t threads() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task")) ++count;
  return count;
}

class SyncParallelTest : public ::testing::Test {
 protected:
  // A tree of transcripts: the readers' fixtures copied under varied names
  // and dates, some compressed, some with broken lines, some undecodable, and
  // a second root that links to the first.
  SyncParallelTest() {
    const std::vector<std::pair<std::string, std::string>> kinds = {
        {"codex", "codex/rollout.jsonl"}, {"codex", "codex/fork.jsonl"},
        {"claude", "claude/requests.jsonl"}, {"claude", "claude/session.jsonl"}};
    for (int copy = 0; copy < 8; ++copy) {
      for (std::size_t k = 0; k < kinds.size(); ++k) {
        const auto& [agent, name] = kinds[k];
        std::string text = shifted(fixture(name), copy % 4);
        if (copy % 5 == 1) text += "not json\n{\"cut\": \n";
        if (copy % 7 == 3) text = "\n" + text + "{\"type\": ";
        const std::string file = agent + "/p" + std::to_string(copy % 3) + "/" + std::to_string(k) + "-" +
                                 std::to_string(copy) + ".jsonl";
        if (copy % 4 == 2) compressed(file + ".zst", text);
        else tree_.write(file, text);
      }
    }
    // Undecodable files of both sources: more than the messages kept, so the
    // cap shows the order.
    for (int i = 0; i < 6; ++i) tree_.write("codex/broken/" + std::to_string(i) + ".jsonl.zst", "no zstd\n");
    for (int i = 0; i < 24; ++i) tree_.write("claude/broken/" + std::to_string(i) + ".jsonl.zst", "no zstd\n");
    tree_.write("codex/empty.jsonl", "");
    fs::create_directories(tree_ / "other");
    fs::create_directory_symlink(tree_ / "codex", tree_ / "other/codex");
  }

  void compressed(const std::string& name, const std::string& text) {
    const std::string plain = tree_.write(name + ".plain", text);
    const std::string packed = tree_ / name;
    ASSERT_EQ(test::runProgram({"/usr/bin/zstd", "-q", "-f", plain, "-o", packed}).status, 0);
    fs::remove(plain);
  }

  std::vector<FileSource> sources() {
    std::vector<FileSource> all = Sync::fileSources(tree_ / "codex", tree_ / "claude");
    all[0].directories.push_back(tree_ / "other/codex");
    return all;
  }

  Sync::Options options(unsigned workers, std::chrono::milliseconds span = std::chrono::milliseconds(1000)) {
    Sync::Options chosen;
    chosen.workers = workers;
    chosen.batchSpan = span;
    chosen.opencode = ":memory:";
    return chosen;
  }

  static std::string ledger(Database& db) {
    return testing::rows(db, "SELECT * FROM entries ORDER BY id") + "\n" +
           testing::rows(db, "SELECT * FROM sources ORDER BY path") + "\n" +
           testing::rows(db, "SELECT * FROM settings ORDER BY key");
  }

  test::TempFolder folder_;
  test::TempFolder tree_;
  test::ScopedVariable home_{"HOME", folder_ / "home"};
  test::ScopedVariable decoder_{"PENDREL_UNZSTD", std::string(PENDREL_BIN_DIR) + "/PendrelUnzstd"};
};

// The import interleaves the Codex and Claude files: it stores what the
// files applied in listing order store, the Codex ones first, and keeps the
// failure messages of the first files listed.
TEST_F(SyncParallelTest, StoresWhatTheListingOrderStores) {
  Database listed = Schema::open(folder_ / "listed.sqlite3");
  Database all = Schema::open(folder_ / "all.sqlite3");
  std::vector<std::string> errors;
  for (const char* provider : {"codex", "claude"}) {
    Sync::Options one = options(1);
    one.provider = provider;
    const JSON stats = Sync::run(listed, one, sources());
    for (const JSON& message : *stats["source_errors"].arrayValue()) errors.push_back(*message.stringValue());
  }
  errors.resize(20);
  const JSON stats = Sync::run(all, options(8, std::chrono::milliseconds(0)), sources());
  EXPECT_EQ(stats["source_errors"], JSON::strings(errors));
  // Only an import of every provider records the importer's version.
  all.execute("DELETE FROM settings WHERE key = 'importer_version'");
  EXPECT_EQ(ledger(all), ledger(listed));
}

TEST_F(SyncParallelTest, EightWorkersWriteWhatOneWrites) {
  Database one = Schema::open(folder_ / "one.sqlite3");
  Database eight = Schema::open(folder_ / "eight.sqlite3");
  const JSON sequential = Sync::run(one, options(1), sources());
  // Every file its own batch: the marker comes and goes, the rows stay the same.
  const JSON parallel = Sync::run(eight, options(8, std::chrono::milliseconds(0)), sources());
  EXPECT_EQ(parallel.pythonText(2), sequential.pythonText(2));
  EXPECT_EQ(ledger(eight), ledger(one));
  // The linked root lists every codex file again; each is read once.
  EXPECT_EQ(sequential["files_read"], JSON(33));
  EXPECT_EQ(sequential["files_unchanged"], JSON(17));
  EXPECT_EQ(sequential["files_deferred"], JSON(36));
  EXPECT_EQ(sequential["source_errors"].arrayValue()->size(), 20u);
  EXPECT_GT(*sequential["ignored_lines"].intValue(), 0);
  EXPECT_EQ(Store::setting(eight, Sync::interruptedKey), std::nullopt);
  EXPECT_FALSE(eight.inTransaction());

  const std::string before = ledger(eight);
  const JSON again = Sync::run(eight, options(8), sources());
  EXPECT_EQ(again["files_read"], JSON(0));
  EXPECT_EQ(again["files_unchanged"], JSON(50));
  EXPECT_EQ(ledger(eight), before);
}

// Real transcripts handed to the writer a few items at a time store what
// they store whole, on one worker and on several.
TEST_F(SyncParallelTest, BatchedTranscriptsStoreWhatWholeOnesStore) {
  Database whole = Schema::open(folder_ / "whole.sqlite3");
  const JSON wholeStats = Sync::run(whole, options(2), sources());
  for (const unsigned workers : {1u, 4u}) {
    Database batched = Schema::open(folder_ / ("batched" + std::to_string(workers) + ".sqlite3"));
    Sync::Options chosen = options(workers);
    chosen.streamBatch = 2;
    const JSON stats = Sync::run(batched, chosen, sources());
    EXPECT_EQ(stats.pythonText(2), wholeStats.pythonText(2)) << workers;
    EXPECT_EQ(ledger(batched), ledger(whole)) << workers;
  }
}

// A batch committed before a failure stays; the marker it left makes the
// next import clean up replicas even though that import writes nothing.
TEST_F(SyncParallelTest, ImportAfterAFailedOneStillDropsReplicas) {
  Database db = Schema::open(folder_ / "ledger.sqlite3");
  const auto row = [](const char* id, int replica) {
    return ImportItem::entry({{"id", id}, {"kind", "usage"}, {"at", 1}, {"provider", "claude"},
                              {"dedupe_key", "msg_1"}, {"replica", replica}});
  };
  const std::string first = folder_.write("a.jsonl", "{}\n");
  const std::string second = folder_.write("b.jsonl", "{}\n");
  const auto source = [&](std::vector<std::string> files) {
    return std::vector<FileSource>{FileSource{"claude", {},
                                              [&](const std::string& path, ImportStats&) {
                                                if (path == first) return std::vector<ImportItem>{row("copy", 1), row("original", 0)};
                                                return std::vector<ImportItem>{row("boom", 0)};
                                              },
                                              [files] { return files; }, false}};
  };
  db.script("CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.id = 'boom' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  Sync::Options chosen = options(2, std::chrono::milliseconds(0));
  chosen.provider = "claude";
  EXPECT_THROW(Sync::run(db, chosen, source({first, second})), SQLiteError);
  EXPECT_FALSE(db.inTransaction());
  EXPECT_EQ(testing::rows(db, "SELECT id FROM entries ORDER BY id"), R"([["copy"], ["original"]])");
  EXPECT_EQ(Store::setting(db, Sync::interruptedKey), "1");

  const JSON stats = Sync::run(db, chosen, source({first}));
  EXPECT_EQ(stats["files_unchanged"], JSON(1));
  EXPECT_EQ(testing::rows(db, "SELECT id FROM entries ORDER BY id"), R"([["original"]])");
  EXPECT_EQ(Store::setting(db, Sync::interruptedKey), std::nullopt);
}

// A ledger error while workers decode: the error comes back, the batch is
// rolled back, and no worker thread or decoder process is left.
TEST_F(SyncParallelTest, LedgerErrorStopsWorkersAndDecoders) {
  std::string big;
  for (int line = 0; line < 4; ++line) big += R"({"type": "x", "text": ")" + std::string(1 << 20, 'x') + "\"}\n";
  for (int i = 0; i < 16; ++i) compressed("codex/big/" + std::to_string(i) + ".jsonl.zst", big);
  Database db = Schema::open(folder_ / "ledger.sqlite3");
  db.script("CREATE TRIGGER refuse BEFORE INSERT ON sources BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const std::size_t before = threads();
  try {
    Sync::run(db, options(8), sources());
    ADD_FAILURE() << "the import went through";
  } catch (const SQLiteError& error) {
    EXPECT_EQ(error.message(), "refused");
  }
  EXPECT_FALSE(db.inTransaction());
  EXPECT_EQ(testing::rows(db, "SELECT COUNT(*) FROM entries"), "[[0]]");
  EXPECT_EQ(children(), std::vector<std::string>());
  EXPECT_EQ(threads(), before);
}

}  // namespace
}  // namespace pendrel
