#include "app/program/menu_bar_extra.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "app/ui/kit/buttons.h"
#include "tests/app/platform/fake_desktop_probe.h"
#include "tests/app/qt_application.h"
#include "tests/app/recorder/test_recorder.h"

namespace pendrel {
namespace {

class MenuBarExtraTest : public ::testing::Test {
 protected:
  QApplication& app = test::freshApplication();
  test::TestRecorder recorder;
  LedgerModel model;
  QStringList log;
  MenuBarExtra extra{recorder, model, [this] { log << "open main"; }, [this] { log << "open settings"; },
                     [this] { log << "quit"; }};
};

TEST_F(MenuBarExtraTest, TheContextMenuOpensTheMainWindowOrQuits) {
  QMenu* menu = extra.icon().contextMenu();
  ASSERT_NE(menu, nullptr);
  QStringList titles;
  for (QAction* action : menu->actions()) titles << action->text();
  EXPECT_EQ(titles, (QStringList{"Open Quillfen", "Quit"}));
  for (QAction* action : menu->actions()) action->trigger();
  EXPECT_EQ(log, (QStringList{"open main", "quit"}));
}

TEST_F(MenuBarExtraTest, TheTooltipCarriesTheStatus) {
  EXPECT_EQ(extra.icon().toolTip(), QString::fromUtf8("Quillfen \u2014 Snoozed"));
  recorder.setEnabled(true);
  recorder.setStatus(RecorderStatus::recording("Code"));
  EXPECT_EQ(extra.icon().toolTip(), QString::fromUtf8("Quillfen \u2014 Tracking Code"));
  EXPECT_FALSE(extra.icon().icon().isNull());
}

TEST_F(MenuBarExtraTest, ThePopupLeadsIntoTheWindowsAndCloses) {
  extra.popup().showNear(QRect());
  EXPECT_TRUE(extra.popup().isVisible());
  const auto buttons = extra.popup().findChildren<PillButton*>();
  ASSERT_EQ(buttons.size(), 2);
  EXPECT_EQ(buttons[0]->text(), "Open Quillfen");
  buttons[0]->click();
  EXPECT_FALSE(extra.popup().isVisible());
  extra.popup().showNear(QRect(10, 0, 22, 22));
  buttons[1]->click();
  EXPECT_EQ(log, (QStringList{"open main", "open settings"}));
}

TEST(MenuBarPopupTest, EachShowingTriesAFailedRecorderStartAgain) {
  test::freshApplication();
  auto desktop = std::make_unique<test::FakeDesktopProbe>();
  test::FakeDesktopProbe& probe = *desktop;
  probe.reason = "Activity recording needs an X11 display, and none is reachable.";
  test::TestRecorder recorder(std::move(desktop));
  LedgerModel model;
  MenuBarPopup popup(recorder, model, [] {}, [] {});
  popup.showNear(QRect());
  EXPECT_EQ(recorder.error(), probe.reason);
  EXPECT_FALSE(recorder.ready());
  popup.hide();

  probe.reason.reset();
  popup.showNear(QRect());
  EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.ready(); }, 60000)) << recorder.error().value_or("");
  QFuture<void> finished = recorder.finish();
  EXPECT_TRUE(QTest::qWaitFor([&] { return finished.isFinished(); }, 30000));
}

}  // namespace
}  // namespace pendrel
