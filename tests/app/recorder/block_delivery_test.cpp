// Block delivery through the real runner on a temporary ledger: batches, failures, put-back and retry.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "app/recorder/core/focus_block.h"
#include "core/all/core.h"
#include "core/cli/runner.h"
#include "core/engine/ledger/database.h"
#include "tests/app/qt_application.h"
#include "tests/app/recorder/test_recorder.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using std::chrono::minutes;

const std::string noRoom = "CREATE TRIGGER no_room BEFORE INSERT ON focus_blocks BEGIN SELECT RAISE(ABORT, 'no room'); END";

class BlockDeliveryTest : public ::testing::Test, protected test::RecorderOnLedger {
 protected:
  void SetUp() override {
    CLI::run({"init", "--timezone", "UTC"}, std::nullopt, {{"PENDREL_DB", ledger}, {"HOME", folder.path()}},
             Core::operations());
  }
  // One-minute blocks back to back, ending an hour ago.
  static std::vector<FocusBlock> blocks(int count) {
    const auto end = std::chrono::system_clock::now() - std::chrono::hours(1);
    std::vector<FocusBlock> made;
    for (int index = 0; index < count; ++index) {
      const auto start = end - minutes(index + 1);
      made.push_back({.app = {"com.example.editor", "Editor"}, .start = start, .end = start + minutes(1),
                      .closed = true});
    }
    return made;
  }
  void waitForDelivery() { EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder.flushing(); }, 60000)); }
  // The ledger's rows: id text (lower case) to the end in milliseconds.
  std::map<std::string, std::int64_t> rows() {
    std::map<std::string, std::int64_t> found;
    for (const auto& row : Database(ledger).query("SELECT id, ended_at FROM focus_blocks")) {
      found[*row["id"].stringValue()] = *row["ended_at"].intValue();
    }
    return found;
  }
  static std::string key(const FocusBlock& block) { return *block.toJSON()["id"].string(); }
  static std::int64_t endOf(const FocusBlock& block) { return *block.toJSON()["ended_at"].intValue(); }
};

TEST_F(BlockDeliveryTest, ManyBlocksGoInBatchesOfAThousandEachRaisingTheRevision) {
  recorder.setError("Couldn’t save activity. earlier");
  QSignalSpy revisions(&recorder, &FocusRecorder::revisionChanged);
  const auto queued = blocks(2500);
  recorder.queue(queued);
  waitForDelivery();

  EXPECT_EQ(recorder.revision(), 3);
  EXPECT_EQ(revisions.count(), 3);
  EXPECT_EQ(recorder.error(), std::nullopt);
  EXPECT_TRUE(recorder.pending().empty());
  const auto stored = rows();
  EXPECT_EQ(stored.size(), 2500u);
  for (const FocusBlock& block : queued) EXPECT_EQ(stored.count(key(block)), 1u);
}

TEST_F(BlockDeliveryTest, AFailedDeliveryKeepsItsBlocksUntilRetry) {
  Database(ledger).execute(noRoom);
  const auto queued = blocks(3);
  recorder.queue(queued);
  waitForDelivery();
  EXPECT_EQ(recorder.error(), "Couldn’t save activity. no room");
  EXPECT_EQ(recorder.pending().size(), 3u);
  EXPECT_EQ(recorder.revision(), 0);

  // Nothing new and nothing ready: no delivery starts.
  recorder.queue({});
  EXPECT_FALSE(recorder.flushing());
  recorder.retry();
  QTest::qWait(50);
  EXPECT_EQ(recorder.pending().size(), 3u);

  Database(ledger).execute("DROP TRIGGER no_room");
  recorder.setReady(true);
  recorder.retry();
  EXPECT_TRUE(recorder.flushing());
  waitForDelivery();
  EXPECT_EQ(recorder.error(), std::nullopt);
  EXPECT_EQ(recorder.revision(), 1);
  EXPECT_TRUE(recorder.pending().empty());
  std::map<std::string, std::int64_t> expected;
  for (const FocusBlock& block : queued) expected[key(block)] = endOf(block);
  EXPECT_EQ(rows(), expected);
}

TEST_F(BlockDeliveryTest, ABlockQueuedThreeTimesBeforeTheDeliveryStartsIsSentOnceInItsLastVersion) {
  FocusBlock block = blocks(1)[0];
  block.closed = false;
  for (int checkpoint = 0; checkpoint < 3; ++checkpoint) {
    block.end += minutes(1);
    recorder.queue({block});
  }
  waitForDelivery();
  EXPECT_EQ(recorder.revision(), 1);
  EXPECT_EQ(rows(), (std::map<std::string, std::int64_t>{{key(block), endOf(block)}}));
}

// A second version queued while the first is out: after a failure it stays
// pending in place of the first; after a success it goes in a second pass.
TEST_F(BlockDeliveryTest, ANewerVersionQueuedDuringADeliveryIsNotLost) {
  for (const bool failing : {true, false}) {
    SCOPED_TRACE(failing ? "failing" : "succeeding");
    Database(ledger).execute(failing ? noRoom : "DROP TRIGGER IF EXISTS no_room");
    Database(ledger).execute("DELETE FROM focus_blocks");
    const long long revision = recorder.revision();
    auto queued = blocks(2);
    // Checkpoints of open blocks; the newer one closes the first.
    for (FocusBlock& block : queued) block.closed = false;
    FocusBlock newer = queued[0];
    newer.end += minutes(5);
    newer.closed = true;
    {
      // The command waits for the ledger while this connection holds it.
      Database holder(ledger);
      holder.execute("BEGIN EXCLUSIVE");
      recorder.queue(queued);
      ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.pending().empty(); }, 10000));
      recorder.queue({newer});
      // A second delivery must not start beside the running one.
      recorder.flush();
      QTest::qWait(50);
      EXPECT_EQ(recorder.pending().size(), 1u);
      holder.execute("COMMIT");
    }
    waitForDelivery();
    if (failing) {
      EXPECT_EQ(recorder.error(), "Couldn’t save activity. no room");
      EXPECT_EQ(recorder.revision(), revision);
      ASSERT_EQ(recorder.pending().size(), 2u);
      ASSERT_NE(recorder.pending().find(newer.id), nullptr);
      EXPECT_EQ(endOf(*recorder.pending().find(newer.id)), endOf(newer));
      EXPECT_NE(recorder.pending().find(queued[1].id), nullptr);
      // Drained for the next round.
      Database(ledger).execute("DROP TRIGGER no_room");
      recorder.setReady(true);
      recorder.retry();
      waitForDelivery();
    } else {
      EXPECT_EQ(recorder.error(), std::nullopt);
      EXPECT_EQ(recorder.revision(), revision + 2);
      EXPECT_TRUE(recorder.pending().empty());
      EXPECT_EQ(rows(), (std::map<std::string, std::int64_t>{{key(newer), endOf(newer)},
                                                            {key(queued[1]), endOf(queued[1])}}));
    }
  }
}

}  // namespace
}  // namespace pendrel
