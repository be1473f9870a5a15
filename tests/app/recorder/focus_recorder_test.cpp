#include "app/recorder/focus_recorder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include "tests/app/qt_application.h"
#include "tests/app/recorder/test_recorder.h"

namespace pendrel {
namespace {

QDateTime moment(const std::optional<Instant>& instant) {
  if (!instant) return {};
  return QDateTime::fromMSecsSinceEpoch(
      std::chrono::duration_cast<std::chrono::milliseconds>(instant->time_since_epoch()).count());
}

class FocusRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override { test::freshApplication(); }
};

TEST_F(FocusRecorderTest, StartsNotReadyAndPaused) {
  const FocusRecorder recorder;
  EXPECT_FALSE(recorder.ready());
  EXPECT_FALSE(recorder.enabled());
  EXPECT_EQ(recorder.status().label(), "Snoozed");
  EXPECT_EQ(recorder.revision(), 0);
  EXPECT_EQ(recorder.error(), std::nullopt);
  EXPECT_EQ(recorder.snoozedUntil(), std::nullopt);
  EXPECT_FALSE(recorder.keepDetails());
  EXPECT_TRUE(recorder.chromeProfiles().empty());
  EXPECT_TRUE(recorder.rules().empty());
  EXPECT_TRUE(recorder.autoRules().empty());
  EXPECT_EQ(recorder.lastChromeTab(), std::nullopt);
  EXPECT_EQ(recorder.chromeSetup(), std::nullopt);
}

TEST_F(FocusRecorderTest, ReadsTheStoredSnoozeOnlyWhenItIsADate) {
  const QDateTime end = QDateTime::fromMSecsSinceEpoch(1749556800123, Qt::UTC);
  QSettings().setValue("snoozedUntil", end);
  EXPECT_EQ(moment(FocusRecorder().snoozedUntil()), end);

  QSettings().setValue("snoozedUntil", "2025-06-10T12:00:00Z");
  EXPECT_EQ(FocusRecorder().snoozedUntil(), std::nullopt);
  QSettings().setValue("snoozedUntil", 42);
  EXPECT_EQ(FocusRecorder().snoozedUntil(), std::nullopt);
}

TEST_F(FocusRecorderTest, SnoozesOnlyOnceReady) {
  test::TestRecorder recorder;
  recorder.snooze(15);
  EXPECT_EQ(recorder.snoozedUntil(), std::nullopt);
  EXPECT_FALSE(QSettings().contains("snoozedUntil"));

  recorder.setReady(true);
  const QDateTime before = QDateTime::currentDateTime();
  recorder.snooze(15);
  const QDateTime end = moment(recorder.snoozedUntil());
  EXPECT_GE(before.secsTo(end), 15 * 60);
  EXPECT_LE(before.secsTo(end), 15 * 60 + 5);
  // Stored, so the snooze outlasts a restart.
  EXPECT_EQ(moment(FocusRecorder().snoozedUntil()), end);

  recorder.resume();
  EXPECT_EQ(recorder.snoozedUntil(), std::nullopt);
  EXPECT_FALSE(QSettings().contains("snoozedUntil"));
}

TEST_F(FocusRecorderTest, UntilTomorrowEndsAtTheNextLocalMidnight) {
  test::TestRecorder recorder;
  recorder.setReady(true);
  recorder.snooze(std::nullopt);
  const QDateTime end = moment(recorder.snoozedUntil()).toLocalTime();
  EXPECT_EQ(end.time(), QTime(0, 0));
  EXPECT_EQ(end.date(), QDateTime::currentDateTime().addSecs(86400).date());
}

TEST_F(FocusRecorderTest, TheSnoozeEndsByItself) {
  test::TestRecorder recorder;
  recorder.setReady(true);
  recorder.snooze(0);
  ASSERT_NE(recorder.snoozedUntil(), std::nullopt);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder.snoozedUntil(); }, 2000));
  EXPECT_FALSE(QSettings().contains("snoozedUntil"));
}

TEST_F(FocusRecorderTest, EveryAssignmentIsPublished) {
  test::TestRecorder recorder;
  QSignalSpy ready(&recorder, &FocusRecorder::readyChanged);
  QSignalSpy status(&recorder, &FocusRecorder::statusChanged);
  QSignalSpy rules(&recorder, &FocusRecorder::rulesChanged);
  recorder.setReady(false);
  recorder.setStatus(RecorderStatus{});
  recorder.setRules({FocusRule{.id = "r1", .field = "app", .keyword = "Figma", .project = "Website"}});
  EXPECT_EQ(ready.count(), 1);
  EXPECT_EQ(status.count(), 1);
  ASSERT_EQ(rules.count(), 1);
  EXPECT_EQ(recorder.rules().front().keyword, "Figma");
}

}  // namespace
}  // namespace pendrel
