#include "app/program/app_menu_commands.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include "app/model/app_route.h"
#include "tests/app/qt_application.h"
#include "tests/app/recorder/test_recorder.h"

namespace pendrel {
namespace {

// One entry as the menu shows it: "-" for a separator, else the title and, after a tab, the shortcut.
QString entry(const QAction* action) {
  if (action->isSeparator() && action->text().isEmpty()) return "-";
  const QString keys = action->shortcut().toString(QKeySequence::PortableText);
  return keys.isEmpty() ? action->text() : action->text() + "\t" + keys;
}

QStringList entries(const QMenu& menu) {
  QStringList result;
  for (const QAction* action : menu.actions()) result << entry(action);
  return result;
}

QMenu& menu(QMenuBar& bar, const QString& title) {
  for (QAction* action : bar.actions()) {
    if (action->text() == title && action->menu()) return *action->menu();
  }
  throw std::runtime_error("no menu " + title.toStdString());
}

QAction& item(QMenu& menu, const QString& title) {
  for (QAction* action : menu.actions()) {
    if (action->text() == title) return *action;
  }
  throw std::runtime_error("no item " + title.toStdString());
}

class AppMenuCommandsTest : public ::testing::Test {
 protected:
  // Made first: the members below read the user settings.
  QApplication& app = test::freshApplication();

  void SetUp() override {
    AppRoute::shared().setRequest(std::nullopt);
    AppRoute::shared().setShowAgentSetup(false);
    commands = new AppMenuCommands(
        recorder,
        {[this] {
           // The main window opens before the request is posted.
           log << "open main" << (AppRoute::shared().request() ? "with a request" : "with none");
         },
         [this] { log << "open settings:" + QSettings().value("settingsTab").toString(); },
         [this] { log << "quit"; }},
        bar);
  }

  test::TestRecorder recorder;
  QMenuBar bar;
  AppMenuCommands* commands = nullptr;
  QStringList log;
};

TEST_F(AppMenuCommandsTest, MenusItemsAndShortcuts) {
  QStringList menus;
  for (const QAction* action : bar.actions()) menus << action->text();
  EXPECT_EQ(menus, (QStringList{"File", "View", "Tracking", "Help"}));

  EXPECT_EQ(entries(menu(bar, "File")),
            (QStringList{QString::fromUtf8("New Project\u2026\tCtrl+N"), QString::fromUtf8("New Client\u2026\tCtrl+Shift+N"),
                         "-", QString::fromUtf8("Export CSV\u2026\tCtrl+Shift+E"), "-",
                         QString::fromUtf8("Settings\u2026\tCtrl+,"), "Quit\tCtrl+Q"}));
  EXPECT_EQ(entries(menu(bar, "View")), (QStringList{"Overview\tCtrl+1", "Timeline\tCtrl+2", "Diary\tCtrl+3",
                                                     "Review\tCtrl+4", "Reports\tCtrl+5", "Clients\tCtrl+6",
                                                     "Projects\tCtrl+7", "-"}));
  EXPECT_EQ(entries(menu(bar, "Tracking")),
            (QStringList{"Snooze tracking", "For 15 minutes", "For 30 minutes", "For 1 hour", "For 2 hours",
                         "Until tomorrow", "-", QString::fromUtf8("Set Up a Diary\u2026"),
                         QString::fromUtf8("Connect an Agent\u2026"), "Integrations"}));
  EXPECT_EQ(entries(*item(menu(bar, "Tracking"), "Integrations").menu()),
            (QStringList{QString::fromUtf8("Toggl Track\u2026"), QString::fromUtf8("GitHub\u2026"),
                         QString::fromUtf8("Browser Extension\u2026"), "-", QString::fromUtf8("OpenRouter\u2026"),
                         QString::fromUtf8("fal\u2026"), QString::fromUtf8("Higgsfield\u2026"),
                         QString::fromUtf8("Replicate\u2026"), QString::fromUtf8("Ollama Cloud\u2026")}));
  EXPECT_EQ(entries(menu(bar, "Help")),
            (QStringList{QString::fromUtf8("Getting Started\u2026"), "Guide: Tracking Time for AI Coding Agents", "-",
                         "Quillfen Website", "Get the Chrome Extension", "Privacy Policy",
                         "Browser Extension Privacy", "Terms", "-", "Source Code on GitHub",
                         QString::fromUtf8("Report a Problem\u2026"), QString::fromUtf8("Contact Support\u2026")}));
}

TEST_F(AppMenuCommandsTest, SnoozeItemsWaitForTheRecorder) {
  const auto snoozeEnabled = [this] {
    std::vector<bool> enabled;
    for (const QAction* action : menu(bar, "Tracking").actions()) {
      if (action->text().startsWith("For ") || action->text() == "Until tomorrow") enabled.push_back(action->isEnabled());
    }
    return enabled;
  };
  EXPECT_EQ(snoozeEnabled(), std::vector<bool>(5, false));
  // The other items never wait.
  EXPECT_TRUE(item(menu(bar, "Tracking"), QString::fromUtf8("Set Up a Diary\u2026")).isEnabled());
  EXPECT_TRUE(item(menu(bar, "File"), QString::fromUtf8("Export CSV\u2026")).isEnabled());

  recorder.setReady(true);
  EXPECT_EQ(snoozeEnabled(), std::vector<bool>(5, true));

  item(menu(bar, "Tracking"), "For 1 hour").trigger();
  ASSERT_NE(recorder.snoozedUntil(), std::nullopt);
  EXPECT_EQ(entries(menu(bar, "Tracking")).mid(0, 2), (QStringList{"Resume tracking now", "-"}));
  EXPECT_TRUE(item(menu(bar, "Tracking"), "Resume tracking now").isEnabled());

  item(menu(bar, "Tracking"), "Resume tracking now").trigger();
  EXPECT_EQ(recorder.snoozedUntil(), std::nullopt);
  EXPECT_EQ(entries(menu(bar, "Tracking")).front(), "Snooze tracking");
}

TEST_F(AppMenuCommandsTest, ItemsPostRequestsAfterOpeningTheMainWindow) {
  using Request = AppRoute::Request;
  const std::pair<std::pair<const char*, const char*>, Request> cases[] = {
      {{"File", "New Project\u2026"}, Request::of(Request::Kind::newProject)},
      {{"File", "New Client\u2026"}, Request::of(Request::Kind::newClient)},
      {{"File", "Export CSV\u2026"}, Request::of(Request::Kind::exportCSV)},
      {{"View", "Overview"}, Request::show(Page::overview())},
      {{"View", "Projects"}, Request::show(Page::projects())},
      {{"Tracking", "Set Up a Diary\u2026"}, Request::of(Request::Kind::diarySetup)},
      {{"Help", "Getting Started\u2026"}, Request::of(Request::Kind::welcome)},
  };
  for (const auto& [place, request] : cases) {
    AppRoute::shared().setRequest(std::nullopt);
    log.clear();
    item(menu(bar, place.first), QString::fromUtf8(place.second)).trigger();
    EXPECT_EQ(log, (QStringList{"open main", "with none"})) << place.second;
    EXPECT_EQ(AppRoute::shared().request(), request) << place.second;
  }
}

TEST_F(AppMenuCommandsTest, IntegrationItemsOpenTheSettingsOnIntegrations) {
  QMenu& integrations = *item(menu(bar, "Tracking"), "Integrations").menu();
  for (QAction* action : integrations.actions()) {
    if (action->isSeparator()) continue;
    QSettings().setValue("settingsTab", "General");
    log.clear();
    action->trigger();
    EXPECT_EQ(log, QStringList{"open settings:Integrations"}) << action->text().toStdString();
  }
  EXPECT_FALSE(AppRoute::shared().showAgentSetup());

  QSettings().setValue("settingsTab", "General");
  log.clear();
  item(menu(bar, "Tracking"), QString::fromUtf8("Connect an Agent\u2026")).trigger();
  EXPECT_TRUE(AppRoute::shared().showAgentSetup());
  EXPECT_EQ(log, QStringList{"open settings:Integrations"});
  EXPECT_EQ(AppRoute::shared().request(), std::nullopt);
}

TEST_F(AppMenuCommandsTest, CheckForUpdatesEndsTheHelpMenuOfABuildThatUpdatesItself) {
  QMenuBar updating;
  new AppMenuCommands(recorder, {[] {}, [] {}, [] {}, [this] { log << "check for updates"; }}, updating);
  const QStringList help = entries(menu(updating, "Help"));
  ASSERT_EQ(help.size(), entries(menu(bar, "Help")).size() + 2);
  EXPECT_EQ(help.mid(help.size() - 3),
            (QStringList{QString::fromUtf8("Contact Support\u2026"), "-", QString::fromUtf8("Check for Updates\u2026")}));
  item(menu(updating, "Help"), QString::fromUtf8("Check for Updates\u2026")).trigger();
  EXPECT_EQ(log, QStringList{"check for updates"});
  EXPECT_FALSE(entries(menu(bar, "Help")).contains(QString::fromUtf8("Check for Updates\u2026")));
}

TEST_F(AppMenuCommandsTest, SettingsAndQuitCloseTheFileMenu) {
  item(menu(bar, "File"), QString::fromUtf8("Settings\u2026")).trigger();
  item(menu(bar, "File"), "Quit").trigger();
  EXPECT_EQ(log, (QStringList{"open settings:", "quit"}));
}

}  // namespace
}  // namespace pendrel
