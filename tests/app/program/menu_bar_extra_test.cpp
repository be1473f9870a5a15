#include "app/program/menu_bar_extra.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "app/runner/ledger_runner.h"
#include "app/ui/menubar/core/menu_bar_glyph.h"
#include "app/ui/menubar/menu_bar_icon.h"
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
  std::vector<std::vector<std::string>> commands;
  MenuBarExtra extra{recorder,
                     model,
                     [this] { log << "open main"; },
                     [this] { log << "open settings"; },
                     [this] { log << "quit"; },
                     nullptr,
                     [this](std::vector<std::string> arguments, const QObject*, auto) { commands.push_back(arguments); }};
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

TEST_F(MenuBarExtraTest, TheIconAndTooltipFollowTheRecorder) {
  using MenuBarIcon::Style;
  EXPECT_EQ(extra.icon().toolTip(), "Quillfen, Tracking");
  EXPECT_EQ(extra.icon().icon().cacheKey(), MenuBarIcon::image(Style::outlined).cacheKey());
  recorder.setEnabled(true);
  EXPECT_EQ(extra.icon().icon().cacheKey(), MenuBarIcon::image(Style::dimmed).cacheKey());
  recorder.setStatus(RecorderStatus::recording("Code"));
  EXPECT_EQ(extra.icon().toolTip(), "Quillfen, Tracking Code");
  EXPECT_EQ(extra.icon().icon().cacheKey(), MenuBarIcon::image(Style::active).cacheKey());
}

TEST_F(MenuBarExtraTest, ThePanelLoadsTodayAndLeadsIntoTheWindows) {
  extra.popup().showNear(QRect());
  EXPECT_TRUE(extra.popup().isVisible());
  EXPECT_EQ(extra.popup().width(), 340);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0], (std::vector<std::string>{"focus", "timeline"}));
  QToolButton* open = nullptr;
  QToolButton* quit = nullptr;
  for (QToolButton* button : extra.popup().findChildren<QToolButton*>()) {
    if (button->text() == "Open Quillfen") open = button;
    if (button->toolTip() == "Quit Quillfen") quit = button;
  }
  ASSERT_TRUE(open && quit);
  open->click();
  EXPECT_FALSE(extra.popup().isVisible());
  extra.popup().showNear(QRect(10, 0, 22, 22));
  quit->click();
  EXPECT_EQ(log, (QStringList{"open main", "quit"}));
}

TEST(MenuBarQuickViewStartTest, EachShowingTriesAFailedRecorderStartAgain) {
  test::freshApplication();
  auto desktop = std::make_unique<test::FakeDesktopProbe>();
  test::FakeDesktopProbe& probe = *desktop;
  probe.reason = "Activity recording needs an X11 display, and none is reachable.";
  test::TestRecorder recorder(std::move(desktop));
  LedgerModel model;
  MenuBarQuickView popup(recorder, model, {[] {}, [] {}, [] {}},
                         [](std::vector<std::string>, const QObject*, auto) {});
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
