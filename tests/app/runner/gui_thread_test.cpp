// GuiThread::whenEnded: the continuation runs on the application's thread, and not at all once its object is gone.
#include "app/runner/gui_thread.h"

#include <gtest/gtest.h>

#include <QPromise>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <stdexcept>

#include "tests/app/process_events_until.h"

namespace pendrel {
namespace {

TEST(GuiThread, TheValueArrivesOnTheApplicationThread) {
  QObject context;
  int value = 0;
  bool onApplicationThread = false;
  GuiThread::whenEnded(QtConcurrent::run([] { return 42; }), &context, [&](QFuture<int> ended) {
    value = ended.result();
    onApplicationThread = QThread::currentThread() == QCoreApplication::instance()->thread();
  });
  ASSERT_TRUE(test::processEventsUntil([&] { return value != 0; }));
  EXPECT_EQ(value, 42);
  EXPECT_TRUE(onApplicationThread);
}

TEST(GuiThread, AFailureReachesTheContinuationThroughTheFuture) {
  QObject context;
  bool failed = false;
  bool called = false;
  GuiThread::whenEnded(QtConcurrent::run([]() -> int { throw std::runtime_error("disk full"); }), &context,
                       [&](QFuture<int> ended) {
                         called = true;
                         try {
                           ended.result();
                         } catch (...) {
                           failed = true;
                         }
                       });
  ASSERT_TRUE(test::processEventsUntil([&] { return called; }));
  EXPECT_TRUE(failed);
}

// The object is destroyed while the work still runs: nothing is called and nothing trips.
TEST(GuiThread, WorkThatEndsAfterItsObjectIsGoneIsDropped) {
  QPromise<int> promise;
  auto context = std::make_unique<QObject>();
  bool called = false;
  GuiThread::whenEnded(promise.future(), context.get(), [&](QFuture<int>) { called = true; });
  promise.start();
  context.reset();
  promise.addResult(7);
  promise.finish();
  bool settled = false;
  QTimer::singleShot(50, [&] { settled = true; });
  ASSERT_TRUE(test::processEventsUntil([&] { return settled; }));
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace pendrel
