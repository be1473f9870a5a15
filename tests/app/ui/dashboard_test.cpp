#include "app/ui/main/dashboard.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTest>

#include "app/ui/main/main_window.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

using Request = AppRoute::Request;

class DashboardTest : public ::testing::Test {
 protected:
  // Made first: the members below read the user settings.
  QApplication& app = test::freshApplication();

  void SetUp() override {
    AppRoute::shared().setRequest(std::nullopt);
  }
  // One turn of the event loop, in which a handled request is reset.
  static void nextTurn() { QCoreApplication::processEvents(); }

  FocusRecorder recorder;
  LedgerModel model;
};

TEST_F(DashboardTest, StartsFromEmptySettingsOnTheOverview) {
  Dashboard dashboard(recorder, model);
  EXPECT_EQ(dashboard.page(), Page::overview());
  EXPECT_EQ(dashboard.pageTitle(), "Overview");
  EXPECT_EQ(dashboard.settingsTab(), "General");
  EXPECT_TRUE(dashboard.collapsedSidebarGroups().isEmpty());
  EXPECT_FALSE(dashboard.hasSeenWelcome());
  EXPECT_TRUE(dashboard.showsTodayPanel());
  EXPECT_FALSE(dashboard.showWelcome());
  EXPECT_EQ(dashboard.projectTab(), ProjectTab::activity);
  EXPECT_TRUE(dashboard.filter().isEmpty());
  EXPECT_TRUE(dashboard.projectFilter().isEmpty());
  EXPECT_FALSE(dashboard.sheet().has_value());
  EXPECT_FALSE(dashboard.lastCustomPeriod().has_value());
  EXPECT_FALSE(dashboard.timelineJump().has_value());
  EXPECT_FALSE(dashboard.searchFocused());
  EXPECT_TRUE(dashboard.backStack().empty());
  EXPECT_TRUE(dashboard.forwardStack().empty());
  EXPECT_EQ(dashboard.inspector().id(), std::nullopt);
  // Without a snapshot there is no Today panel.
  EXPECT_FALSE(dashboard.rightColumn()->isVisibleTo(&dashboard));
  EXPECT_FALSE(dashboard.showsInspectorPanel());
}

TEST_F(DashboardTest, ReadsTheSharedSettings) {
  QSettings settings;
  settings.setValue("settingsTab", "Integrations");
  settings.setValue("hasSeenWelcome", true);
  settings.setValue("showInspector", false);
  settings.setValue("collapsedSidebarGroups", QByteArray("[\"client:Acme\"]"));
  Dashboard dashboard(recorder, model);
  EXPECT_EQ(dashboard.settingsTab(), "Integrations");
  EXPECT_TRUE(dashboard.hasSeenWelcome());
  EXPECT_FALSE(dashboard.showsTodayPanel());
  EXPECT_EQ(dashboard.collapsedSidebarGroups(), QByteArray("[\"client:Acme\"]"));
  EXPECT_FALSE(dashboard.rightColumn()->isVisibleTo(&dashboard));

  // A detail on the Timeline opens the column whatever the Today setting says.
  dashboard.showPage(Page::timeline());
  dashboard.inspector().show("block-1", "Code", new QWidget);
  EXPECT_TRUE(dashboard.showsInspectorPanel());
  dashboard.inspector().close();
  EXPECT_FALSE(dashboard.rightColumn()->isVisibleTo(&dashboard));
}

TEST_F(DashboardTest, APageRequestIsTakenAndResetOnTheNextTurn) {
  Dashboard dashboard(recorder, model);
  AppRoute::shared().setRequest(Request::show(Page::timeline()));
  EXPECT_EQ(dashboard.page(), Page::timeline());
  EXPECT_EQ(dashboard.pageTitle(), "Timeline");
  EXPECT_NE(AppRoute::shared().request(), std::nullopt);
  nextTurn();
  EXPECT_EQ(AppRoute::shared().request(), std::nullopt);

  // The same request again is taken again.
  dashboard.showPage(Page::overview());
  AppRoute::shared().setRequest(Request::show(Page::timeline()));
  EXPECT_EQ(dashboard.page(), Page::timeline());
  nextTurn();
  EXPECT_EQ(AppRoute::shared().request(), std::nullopt);
}

TEST_F(DashboardTest, ARequestPostedBeforeTheWindowIsTakenWhenItStarts) {
  AppRoute::shared().setRequest(Request::show(Page::project("Website")));
  Dashboard dashboard(recorder, model);
  EXPECT_EQ(dashboard.page(), Page::project("Website"));
  EXPECT_EQ(dashboard.pageTitle(), "Website");
  nextTurn();
  EXPECT_EQ(AppRoute::shared().request(), std::nullopt);
}

TEST_F(DashboardTest, OtherRequestsAreDroppedWithoutATrace) {
  Dashboard dashboard(recorder, model);
  for (auto kind : {Request::Kind::newProject, Request::Kind::newClient, Request::Kind::exportCSV,
                    Request::Kind::welcome}) {
    AppRoute::shared().setRequest(Request::of(kind));
    nextTurn();
    EXPECT_EQ(AppRoute::shared().request(), std::nullopt);
    EXPECT_EQ(dashboard.page(), Page::overview());
  }
  EXPECT_EQ(model.error(), std::nullopt);
}

TEST_F(DashboardTest, TheMainWindowKeepsItsMinimumAndRemembersItsSize) {
  {
    MainWindow window(recorder, model);
    EXPECT_EQ(window.objectName(), "main");
    EXPECT_EQ(window.windowTitle(), "Quillfen");
    EXPECT_EQ(window.size(), QSize(1100, 750));
    window.show();
    window.resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_GE(window.dashboard().width(), 870);
    EXPECT_GE(window.dashboard().height(), 620);
    window.resize(1200, 800);
    QCoreApplication::processEvents();
    window.close();
  }
  MainWindow reopened(recorder, model);
  EXPECT_EQ(reopened.size(), QSize(1200, 800));
}

}  // namespace
}  // namespace pendrel
