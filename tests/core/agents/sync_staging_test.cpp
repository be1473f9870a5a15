// A long file read in several batches: other writers of the ledger go on meanwhile, readers see the file whole or not at all, and a sync killed midway leaves none of it.
#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "core/agents/sync.h"
#include "core/engine/ledger/schema.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// Where the test reader stops once, after handing over some entries: it tells
// the test through one pipe and goes on when the test writes to the other.
// Pipes, so that a reader in a forked child can stop the same way.
class Pause {
 public:
  Pause() {
    if (pipe(paused_) != 0 || pipe(resume_) != 0) throw std::runtime_error("pipe failed");
  }
  ~Pause() {
    for (const int fd : {paused_[0], paused_[1], resume_[0], resume_[1]}) {
      if (fd != -1) close(fd);
    }
  }
  Pause(const Pause&) = delete;
  Pause& operator=(const Pause&) = delete;

  // The reader's side.
  void stop() const {
    char byte = 'p';
    if (write(paused_[1], &byte, 1) != 1 || read(resume_[0], &byte, 1) != 1) throw std::runtime_error("pause broke");
  }
  // The test's side: waits until the reader has stopped.
  void awaitStop() const {
    char byte = 0;
    ASSERT_EQ(read(paused_[0], &byte, 1), 1);
  }
  // Closes this process's copy of the reader's end: once no copy is open, a
  // reader that ended without stopping makes awaitStop() fail, not wait.
  void endReaderSide() {
    close(paused_[1]);
    paused_[1] = -1;
  }
  void resume() const {
    const char byte = 'r';
    ASSERT_EQ(write(resume_[1], &byte, 1), 1);
  }

 private:
  int paused_[2] = {-1, -1};
  int resume_[2] = {-1, -1};
};

// The pause of the running test, if any: the reader stops there after this many entries.
const Pause* pause = nullptr;
constexpr int pauseAfter = 10;

// A file's first line is the number of entries it gives. First comes the
// removal of the row "old:<file>" and a rate limit, then the entries.
void readTestFile(const std::string& path, ImportStats&, const ItemSink& sink) {
  std::ifstream in(path);
  int entries = 0;
  in >> entries;
  const std::string name = path.substr(path.find_last_of('/') + 1);
  sink(ImportItem::remove("old:" + name));
  sink(ImportItem::limits("codex", JSON::object({{"observed_at", entries}, {"file", name}})));
  for (int i = 0; i < entries; ++i) {
    if (i == pauseAfter && pause != nullptr) pause->stop();
    sink(ImportItem::entry({{"id", name + ":" + std::to_string(i)}, {"kind", "usage"}, {"at", i}}));
  }
}

class SyncStagingTest : public ::testing::Test {
 protected:
  void TearDown() override { pause = nullptr; }

  std::vector<FileSource> sources() const {
    const std::vector<std::string> files = {file_};
    return {FileSource{"codex", {}, readTestFile, [files] { return files; }, false}};
  }

  // A new ledger holding the row the file removes.
  std::string ledger(const std::string& name) const {
    const std::string path = folder_ / name;
    Database db = Schema::open(path);
    db.execute("INSERT INTO entries (id, kind, at) VALUES ('old:long.jsonl', 'usage', 0)");
    return path;
  }

  // Two entries a batch: the file reaches the writer in many batches.
  static Sync::Options batched() {
    Sync::Options chosen;
    chosen.workers = 2;
    chosen.streamBatch = 2;
    chosen.opencode = ":memory:";
    return chosen;
  }

  // What the sync stored of the file.
  static std::string stored(Database& db) {
    return testing::rows(db, "SELECT id, kind, at FROM entries ORDER BY id") + "\n" +
           testing::rows(db, "SELECT * FROM sources") + "\n" +
           testing::rows(db, "SELECT * FROM settings WHERE key = 'codex_rate_limits'");
  }

  static std::string storedIn(const std::string& path) {
    Database db(path);
    return stored(db);
  }

  // What the ledger holds after a sync that read the file without pausing.
  std::string whole() {
    const std::string path = ledger("whole.sqlite3");
    Database db(path);
    Sync::Options options = batched();
    options.streamBatch = 1000;
    Sync::run(db, options, sources());
    return stored(db);
  }

  // While the reader is stopped midway through the file: another connection
  // that waits for the ledger only briefly writes and reads, and finds the
  // ledger as it was before the sync.
  static void expectFreeLedger(const std::string& path, const std::string& before) {
    Database other(path, 0.2);
    EXPECT_NO_THROW(other.transaction(true, [&] {
      other.execute("INSERT INTO settings (key, value) VALUES ('written_beside', '1')");
      other.execute("DELETE FROM settings WHERE key = 'written_beside'");
    }));
    EXPECT_EQ(stored(other), before);
  }

  test::TempFolder folder_;
  std::string file_ = folder_.write("long.jsonl", "40\n");
};

TEST_F(SyncStagingTest, AWriterBesideALongFileGoesOnAndReadersSeeTheFileWholeOrNotAtAll) {
  const std::string expected = whole();
  ASSERT_NE(expected.find("long.jsonl:39"), std::string::npos);
  ASSERT_EQ(expected.find("old:long.jsonl"), std::string::npos);

  const std::string path = ledger("paused.sqlite3");
  const std::string before = storedIn(path);
  Pause stopped;
  pause = &stopped;
  JSON stats;
  std::exception_ptr failure;
  std::thread syncing([&] {
    try {
      Database db(path);
      stats = Sync::run(db, batched(), sources());
    } catch (...) {
      failure = std::current_exception();
    }
    stopped.endReaderSide();
  });
  stopped.awaitStop();
  expectFreeLedger(path, before);
  stopped.resume();
  syncing.join();
  if (failure) std::rethrow_exception(failure);
  EXPECT_EQ(stats["files_read"], JSON(1));
  Database db(path);
  EXPECT_EQ(stored(db), expected);
}

// SIGKILL while the file is staged, and a failure of the read after several
// batches: neither leaves a row of the file, nor its removal or rate limit
// undone, and the next sync stores the file whole.
TEST_F(SyncStagingTest, AFileKilledOrFailingMidwayLeavesNoneOfItsRowsAndTheNextSyncStoresItWhole) {
  const std::string expected = whole();
  const std::string path = ledger("killed.sqlite3");
  const std::string before = storedIn(path);
  Pause stopped;
  pause = &stopped;
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    try {
      Database db(path);
      Sync::run(db, batched(), sources());
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  stopped.endReaderSide();
  stopped.awaitStop();
  expectFreeLedger(path, before);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  pause = nullptr;
  EXPECT_EQ(storedIn(path), before);
  Database db(path);
  EXPECT_EQ(testing::rows(db, "PRAGMA integrity_check"), R"([["ok"]])");

  // A read that fails after several batches were staged.
  const auto failing = [](const std::string& file, ImportStats& stats, const ItemSink& sink) {
    readTestFile(file, stats, ItemSink([&](ImportItem&& item) {
                   if (const auto* entry = std::get_if<ImportItem::Entry>(&item.value)) {
                     if (entry->row.at("at").intValue() == 30) throw std::runtime_error("failed midway");
                   }
                   sink(std::move(item));
                 }));
  };
  const std::vector<std::string> files = {file_};
  const JSON failed = Sync::run(db, batched(), {FileSource{"codex", {}, failing, [files] { return files; }, false}});
  EXPECT_EQ(failed["files_deferred"], JSON(1));
  EXPECT_EQ(stored(db), before);

  Sync::run(db, batched(), sources());
  EXPECT_EQ(stored(db), expected);
}

}  // namespace
}  // namespace pendrel
