// Quitting: a signal, a Quit item and the session manager all wait for the recorder's last delivery.
#include <gtest/gtest.h>
#include <signal.h>

#include <QTest>
#include <QTimer>

#include "app/program/pendrel_lifecycle.h"
#include "core/all/core.h"
#include "core/cli/runner.h"
#include "core/engine/ledger/database.h"
#include "tests/app/qt_application.h"
#include "tests/app/recorder/test_blocks.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

class QuitTest : public ::testing::Test {
 protected:
  QuitTest() {
    CLI::run({"init", "--timezone", "UTC"}, std::nullopt, {{"PENDREL_DB", ledger}, {"HOME", folder.path()}},
             Core::operations());
  }
  std::size_t stored() { return Database(ledger).query("SELECT id FROM focus_blocks").size(); }
  // Runs the event loop until something quits it; 7 when nothing does within the time.
  static int runUntilQuit(int limit = 20000) {
    QTimer::singleShot(limit, [] { QCoreApplication::exit(7); });
    return QCoreApplication::exec();
  }

  QApplication& application = test::freshApplication();
  test::TempFolder folder;
  std::string ledger = folder / "ledger.db";
  test::ScopedVariable database{"PENDREL_DB", ledger};
  PendrelLifecycle lifecycle;
};

TEST_F(QuitTest, SigtermWaitsForTheRunningDeliveryAndASecondRequestForTheSameEnd) {
  lifecycle.quitOnSignals();
  lifecycle.recorder().queue(test::closedBlocks(300));
  ASSERT_TRUE(lifecycle.recorder().flushing());
  ::raise(SIGTERM);
  QFuture<void> second;
  QTimer::singleShot(0, [&] { second = lifecycle.requestQuit(); });
  EXPECT_EQ(runUntilQuit(), 0);
  // Quit came only once every block was in the ledger.
  EXPECT_EQ(stored(), 300u);
  EXPECT_FALSE(lifecycle.recorder().flushing());
  EXPECT_TRUE(second.isFinished());
  EXPECT_TRUE(lifecycle.requestQuit().isFinished());
}

TEST_F(QuitTest, TheSessionManagersSaveDeliversAndDoesNotQuit) {
  Database(ledger).execute(
      "CREATE TRIGGER no_room BEFORE INSERT ON focus_blocks BEGIN SELECT RAISE(ABORT, 'no room'); END");
  lifecycle.recorder().queue(test::closedBlocks(3));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !lifecycle.recorder().flushing(); }, 20000));
  ASSERT_EQ(lifecycle.recorder().pending().size(), 3u);
  Database(ledger).execute("DROP TRIGGER no_room");

  lifecycle.commitData();
  EXPECT_EQ(runUntilQuit(3000), 7);
  EXPECT_EQ(stored(), 3u);
  EXPECT_TRUE(lifecycle.recorder().pending().empty());
}

}  // namespace
}  // namespace pendrel
