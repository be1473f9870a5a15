#include "app/ui/kit/tracking.h"

#include <gtest/gtest.h>

#include <QMenu>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/theme.h"
#include "tests/app/qt_application.h"
#include "tests/app/recorder/test_recorder.h"

namespace pendrel {
namespace {

class TrackingTest : public ::testing::Test {
 protected:
  // Made first: the members below read the user settings.
  QApplication& app = test::freshApplication();
  test::TestRecorder recorder;
};

QStringList titles(const QMenu& menu) {
  QStringList result;
  for (const QAction* action : menu.actions()) result << (action->isSeparator() && action->text().isEmpty() ? "-" : action->text());
  return result;
}

TEST_F(TrackingTest, ThePillOpensOnlyOnceTheRecorderIsReady) {
  TrackingPill pill(recorder);
  EXPECT_FALSE(pill.isEnabled());
  EXPECT_EQ(pill.toolTip(), QString::fromUtf8(
                                "Tracking is always on. Snooze it for a while, or add a don\u2019t-track rule for apps "
                                "and sites."));
  // Starting, not snoozed: tracking is about to run.
  EXPECT_EQ(pill.accessibleName(), "Tracking");
  EXPECT_EQ(pill.height(), 26);
  EXPECT_GE(pill.sizeHint().width(), 190);
  EXPECT_LE(pill.sizeHint().width(), 260);

  recorder.setReady(true);
  EXPECT_TRUE(pill.isEnabled());
  pill.click();
  EXPECT_EQ(titles(*pill.menu()), (QStringList{"Snooze tracking", "For 15 minutes", "For 30 minutes", "For 1 hour",
                                               "For 2 hours", "Until tomorrow"}));
  pill.menu()->hide();
}

TEST_F(TrackingTest, TheMenuOffersResumingWhileSnoozedAndTheRulesEntryWhenGiven) {
  recorder.setReady(true);
  int rulesShown = 0;
  TrackingPill pill(recorder, [&] { ++rulesShown; });
  recorder.snooze(30);
  EXPECT_TRUE(pill.accessibleName().startsWith(QString::fromUtf8("Snoozed \u00B7 ")) ||
              pill.accessibleName() == "Snoozed until tomorrow");
  pill.click();
  EXPECT_EQ(titles(*pill.menu()), (QStringList{"Resume tracking now", "-",
                                               QString::fromUtf8("Don\u2019t track an app or site\u2026")}));
  pill.menu()->actions().back()->trigger();
  EXPECT_EQ(rulesShown, 1);
  pill.menu()->actions().front()->trigger();
  EXPECT_EQ(recorder.snoozedUntil(), std::nullopt);
  pill.menu()->hide();
}

TEST_F(TrackingTest, TheDotAndSymbolFollowTheRecorder) {
  AppearanceService::shared().force(false);
  TrackingPill pill(recorder);
  const QColor white = trackingDotColor(recorder);
  EXPECT_EQ(white.rgb(), QColor(Qt::white).rgb());
  EXPECT_NEAR(white.alphaF(), 0.55, 0.005);
  EXPECT_EQ(pill.symbol(), "play.fill");

  recorder.setEnabled(true);
  recorder.setStatus(RecorderStatus::recording("Code"));
  EXPECT_EQ(trackingDotColor(recorder), QColor("#30D158"));
  EXPECT_EQ(pill.symbol(), "moon.zzz");
  EXPECT_EQ(pill.accessibleName(), "Tracking Code");
  recorder.setStatus(RecorderStatus{RecorderStatus::Kind::idle, {}});
  EXPECT_EQ(trackingDotColor(recorder), QColor("#FF9500"));
  AppearanceService::shared().force(true);
  EXPECT_EQ(trackingDotColor(recorder), QColor("#FF9F0A"));
}

TEST_F(TrackingTest, AStartThatFailedShowsItsErrorAndNeverSnoozed) {
  // The ledger was locked when the recorder started: it is not sampling, and nothing is snoozed.
  TrackingPill pill(recorder);
  TrackingStatusLabel text(recorder);
  recorder.setError("The ledger is locked by another program.");
  EXPECT_EQ(pill.statusText(), "The ledger is locked by another program.");
  EXPECT_EQ(pill.accessibleName(), "The ledger is locked by another program.");
  EXPECT_EQ(text.text(), "The ledger is locked by another program.");
  EXPECT_EQ(pill.symbol(), "play.fill");
  // A snooze in force still counts down; sampling shows what is recorded.
  recorder.setSnoozedUntil(std::chrono::system_clock::now() + std::chrono::minutes(30));
  EXPECT_TRUE(pill.statusText().startsWith(QString::fromUtf8("Snoozed · "))) << pill.statusText().toStdString();
  recorder.setSnoozedUntil(std::nullopt);
  recorder.setEnabled(true);
  recorder.setStatus(RecorderStatus::recording("Code"));
  EXPECT_EQ(pill.statusText(), "Tracking Code");
}

TEST_F(TrackingTest, TheStatusTextFollowsTheRecorder) {
  TrackingStatusLabel text(recorder);
  EXPECT_EQ(text.text(), "Tracking");
  recorder.setEnabled(true);
  recorder.setStatus(RecorderStatus{RecorderStatus::Kind::away, {}});
  EXPECT_EQ(text.text(), "Session inactive");
}

}  // namespace
}  // namespace pendrel
