#include "app/program/pendrel_app.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QToolTip>
#include <cstdlib>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include "app/model/app_route.h"
#include "app/model/core/snapshot.h"
#include "app/platform/appearance_service.h"
#include "app/navigation/settings_tab.h"
#include "app/ui/settings/settings_window.h"
#include "app/ui/diary/agent_mcp_setup.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/search_pill.h"
#include "app/ui/kit/theme.h"
#include "app/ui/main/main_window.h"
#include "app/ui/main/page_actions.h"
#include "app/ui/main/sidebar.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

int mainWindows() {
  int count = 0;
  for (const QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "main" && widget->isVisible()) ++count;
  }
  return count;
}

class PendrelAppTest : public ::testing::Test {
 protected:
  // Made first: the members below read the user settings.
  QApplication& app = test::freshApplication();
  PendrelLifecycle lifecycle;
};

TEST_F(PendrelAppTest, OpeningTheMainWindowTwiceRaisesTheOneThere) {
  PendrelApp app(lifecycle);
  EXPECT_EQ(mainWindows(), 0);
  app.openWindow("main");
  app.openWindow("main");
  EXPECT_EQ(mainWindows(), 1);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app.mainWindow()));
  // The window takes the first focus itself, not the search field.
  EXPECT_FALSE(app.mainWindow().dashboard().searchPill()->focused());
  EXPECT_EQ(app.mainWindow().size(), QSize(1100, 750));
  EXPECT_EQ(app.mainWindow().dashboard().minimumSize(), QSize(870, 620));
  EXPECT_NE(app.mainWindow().menuBar(), nullptr);
}

TEST_F(PendrelAppTest, ABuildWithoutAnUpdateFeedNeverChecksAndShowsNothingOfUpdates) {
  PendrelApp app(lifecycle);
  app.openWindow("main");
  EXPECT_EQ(app.updateChecker(), nullptr);
  EXPECT_EQ(app.mainWindow().findChild<QWidget*>("update-notice"), nullptr);
  for (QAction* action : app.mainWindow().menuBar()->actions()) {
    if (action->menu() == nullptr) continue;
    for (QAction* item : action->menu()->actions()) {
      EXPECT_FALSE(item->text().contains("Updates")) << item->text().toStdString();
    }
  }
}

TEST_F(PendrelAppTest, SettingsOpenOnTheRememberedPage) {
  PendrelApp app(lifecycle);
  app.openSettings();
  EXPECT_TRUE(app.settingsWindow().isVisible());
  EXPECT_EQ(app.settingsWindow().section(), "General");
  QSettings().setValue("settingsTab", "Integrations");
  app.openSettings();
  EXPECT_EQ(app.settingsWindow().section(), "Integrations");
  // The open window follows the store.
  SettingsTab::shared().set("Privacy");
  EXPECT_EQ(app.settingsWindow().section(), "Privacy");
  // The main window's project menu writes the page before it opens the window.
  app.settingsWindow().hide();
  SettingsTab::shared().set("General");
  Project site;
  site.name = "Site";
  QMenu menu;
  fillAddMenu(menu, app.mainWindow().dashboard(), site);
  menu.actions().constLast()->trigger();
  EXPECT_TRUE(app.settingsWindow().isVisible());
  EXPECT_EQ(app.settingsWindow().section(), "Integrations");
}

TEST_F(PendrelAppTest, ConnectingAnAgentOpensItsSheetOverTheSettingsOnceTheyShow) {
  PendrelApp app(lifecycle);
  AppRoute::shared().setShowAgentSetup(true);
  EXPECT_EQ(app.settingsWindow().findChild<AgentMCPSetup*>(), nullptr);
  app.openSettings();
  auto* sheet = app.settingsWindow().findChild<AgentMCPSetup*>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([] { return !AppRoute::shared().showAgentSetup(); }));
  EXPECT_EQ(app.settingsWindow().findChildren<AgentMCPSetup*>().size(), 1);
  sheet->accept();
}

// The error alerts shown now.
QList<QMessageBox*> shownAlerts() {
  QList<QMessageBox*> shown;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box && box->isVisible() && box->windowTitle() == "Quillfen") shown << box;
  }
  return shown;
}

TEST_F(PendrelAppTest, AFailureShowsOneAlertInTheWindowTheUserWasIn) {
  PendrelApp app(lifecycle);
  LedgerModel& model = lifecycle.ledger();
  app.openWindow("main");
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app.mainWindow()));
  // The start's own outcome first.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model.busy(); }, 60000));
  model.setError(std::nullopt);
  app.openSettings();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app.settingsWindow()));

  // A save made in the settings failed.
  model.setError("A subscription with this name already exists");
  ASSERT_EQ(shownAlerts().size(), 1);
  EXPECT_EQ(shownAlerts()[0]->parentWidget()->window(), &app.settingsWindow());
  EXPECT_EQ(app.settingsWindow().alert(), shownAlerts()[0]);
  EXPECT_EQ(app.mainWindow().dashboard().alert(), nullptr);
  shownAlerts()[0]->button(QMessageBox::Ok)->click();
  EXPECT_EQ(model.error(), std::nullopt);
  EXPECT_TRUE(shownAlerts().isEmpty());

  // Back in the main window, its own failure shows there, the settings still open behind it.
  app.openWindow("main");
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app.mainWindow()));
  ASSERT_TRUE(app.settingsWindow().isVisible());
  model.setError("The ledger is locked.");
  ASSERT_EQ(shownAlerts().size(), 1);
  EXPECT_EQ(app.mainWindow().dashboard().alert(), shownAlerts()[0]);
  EXPECT_EQ(app.settingsWindow().alert(), nullptr);
  shownAlerts()[0]->button(QMessageBox::Ok)->click();
}

TEST_F(PendrelAppTest, WithoutATrayClosingTheMainWindowQuits) {
  ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
  PendrelApp app(lifecycle);
  EXPECT_EQ(app.menuBarExtra(), nullptr);
  app.openWindow("main");
  QTimer::singleShot(0, &app.mainWindow(), &QWidget::close);
  // Should closing not quit, the fallback ends the loop with another status.
  QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
  EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(PendrelAppTest, ColoursFollowAnAppearanceSwitch) {
  AppearanceService::shared().force(false);
  PendrelApp app(lifecycle);
  app.openWindow("main");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.mainWindow()));
  Dashboard& dashboard = app.mainWindow().dashboard();
  // On the page's card, right of the sidebar and below the toolbar.
  const QPoint pageCentre(500, 400);
  EXPECT_EQ(dashboard.grab().toImage().pixelColor(pageCentre), QColor("#FBFAF8"));
  AppearanceService::shared().force(true);
  EXPECT_EQ(dashboard.grab().toImage().pixelColor(pageCentre), QColor("#1C1C1F"));
  EXPECT_EQ(dashboard.grab().toImage().pixelColor(100, 400), QColor("#111113"));
}

TEST_F(PendrelAppTest, WhatQtDrawsItselfFollowsTheAppearanceThroughThePalette) {
  PendrelApp app(lifecycle);
  app.openWindow("main");
  QMenu menu;
  QLineEdit field;
  QDialog dialog;
  for (const bool dark : {true, false, true}) {
    SCOPED_TRACE(dark);
    AppearanceService::shared().force(dark);
    // Widgets take the application's new palette from a posted event.
    QCoreApplication::processEvents();
    const QColor card = Theme::card.resolve(dark);
    const QColor text = Theme::text.resolve(dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), card);
    EXPECT_EQ(menu.palette().color(QPalette::Window), card);
    EXPECT_EQ(menu.palette().color(QPalette::WindowText), text);
    EXPECT_EQ(app.mainWindow().menuBar()->palette().color(QPalette::WindowText), text);
    EXPECT_EQ(field.palette().color(QPalette::Base), card);
    EXPECT_EQ(field.palette().color(QPalette::Text), text);
    EXPECT_EQ(dialog.palette().color(QPalette::Window), card);
    EXPECT_EQ(app.settingsWindow().palette().color(QPalette::Window), card);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText), text);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), Theme::block.resolve(dark));
    menu.addAction("Quit");
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // The menu drawn: the style lightens the card a shade for its background.
    const QImage drawn = menu.grab().toImage();
    const QColor background = drawn.pixelColor(drawn.width() - 5, drawn.height() / 2);
    EXPECT_LE(std::abs(background.lightness() - card.lightness()), 8) << background.name().toStdString();
    EXPECT_LE(std::abs(background.blue() - card.blue()), 8) << background.name().toStdString();
    menu.hide();
  }
}

TEST_F(PendrelAppTest, ProjectColoursFollowEachSnapshotAndTheSidebarOpensSettings) {
  PendrelApp app(lifecycle);
  ASSERT_TRUE(lifecycle.ledger().updateProjectColors);
  Snapshot snapshot;
  snapshot.appearance = std::vector<Appearance>{{"project", "Site", "#FF2D55", std::nullopt}};
  lifecycle.ledger().updateProjectColors(snapshot);
  EXPECT_EQ(ProjectColor::choices().color("Site"), QColor("#FF2D55"));
  lifecycle.ledger().updateProjectColors(Snapshot{});
  EXPECT_EQ(ProjectColor::choices().color("Site"), std::nullopt);

  app.openWindow("main");
  Sidebar& sidebar = *app.mainWindow().dashboard().sidebar();
  EXPECT_EQ(sidebar.settingsButton()->toolTip(), "Settings (Ctrl+,)");
  sidebar.settingsButton()->click();
  EXPECT_TRUE(app.settingsWindow().isVisible());
}

}  // namespace
}  // namespace pendrel
