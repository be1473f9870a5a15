// The boot-clock timer: first firing one interval after it starts, then every interval, none once it is gone.
#include "app/platform/boot_clock_timer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <memory>
#include <thread>
#include <vector>

#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

TEST(BootClockTimer, FiresEveryIntervalFromItsStartUntilItGoes) {
  test::application();
  QElapsedTimer elapsed;
  elapsed.start();
  std::vector<qint64> firings;
  auto timer = std::make_unique<BootClockTimer>(std::chrono::milliseconds(150));
  QObject::connect(timer.get(), &BootClockTimer::timeout, [&] { firings.push_back(elapsed.elapsed()); });
  ASSERT_TRUE(test::processEventsUntil([&] { return firings.size() >= 2; }, 5000));
  EXPECT_GE(firings[0], 150);
  EXPECT_GE(firings[1] - firings[0], 100);

  timer.reset();
  const std::size_t count = firings.size();
  test::processEventsUntil([] { return false; }, 400);
  EXPECT_EQ(firings.size(), count);
}

TEST(BootClockTimer, IntervalsMissedWhileTheLoopWasBusyFireOnce) {
  test::application();
  int firings = 0;
  BootClockTimer timer(std::chrono::milliseconds(100));
  QObject::connect(&timer, &BootClockTimer::timeout, [&] { ++firings; });
  // The event loop stands still for five intervals, as it does while the machine sleeps.
  std::this_thread::sleep_for(std::chrono::milliseconds(550));
  QElapsedTimer after;
  after.start();
  test::processEventsUntil([&] { return firings > 0; }, 1000);
  // The missed intervals give one firing; on a busy machine further
  // intervals may pass while the events are handled, and each may fire.
  EXPECT_GE(firings, 1);
  EXPECT_LE(firings, 1 + after.elapsed() / 100);
}

}  // namespace
}  // namespace pendrel
