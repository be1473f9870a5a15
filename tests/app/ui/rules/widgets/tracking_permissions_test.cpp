// The permissions panel offscreen with permissions that answer as told and a poll fired by hand: window titles,
// the Chrome check, the login item, activations and work that outlives the panel; once over the real autostart entry.
#include "app/ui/rules/tracking_permissions.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPromise>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_message.h"
#include "app/ui/kit/symbols.h"
#include "tests/app/platform/fake_desktop_probe.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using Access = ChromeTabs::Access;

// Permissions a test sets; Chrome checks and login changes wait until the test ends them.
class FakePermissions final : public PlatformPermissions {
 public:
  std::optional<std::string> reason;
  bool automation = true;
  std::optional<std::vector<pid_t>> chrome = std::vector<pid_t>{};
  LoginItem::Status login = LoginItem::Status::notFound;

  std::vector<std::pair<pid_t, bool>> checks;
  std::shared_ptr<QPromise<Access>> check;
  std::vector<bool> loginChanges;
  std::shared_ptr<QPromise<void>> loginChange;

  std::optional<std::string> windowTitlesUnavailable() const override { return reason; }
  bool chromeAutomation() const override { return automation; }
  std::optional<std::vector<pid_t>> runningProcesses(std::string_view id) override {
    EXPECT_EQ(id, ChromeTabs::bundleID);
    return chrome;
  }
  QFuture<Access> chromeAccess(pid_t pid, bool prompt) override {
    checks.emplace_back(pid, prompt);
    check = std::make_shared<QPromise<Access>>();
    check->start();
    return check->future();
  }
  LoginItem::Status loginStatus() override { return login; }
  QFuture<void> setLoginItem(bool on) override {
    loginChanges.push_back(on);
    loginChange = std::make_shared<QPromise<void>>();
    loginChange->start();
    return loginChange->future();
  }

  void answer(Access access) {
    check->addResult(access);
    check->finish();
  }
  // Ends the login change: the status read back afterwards, and a failure's message.
  void endLoginChange(LoginItem::Status after, std::optional<std::string> failure = std::nullopt) {
    login = after;
    if (failure) loginChange->setException(std::make_exception_ptr(std::runtime_error(*failure)));
    loginChange->finish();
  }
};

class TrackingPermissionsTest : public ::testing::Test {
 protected:
  QApplication& app = test::freshApplication();
  FakePermissions permissions;

  std::unique_ptr<TrackingPermissions> panel() {
    auto made = std::make_unique<TrackingPermissions>(permissions);
    made->show();
    // The window system's activation of the first window arrives now, not in the middle of a test.
    settle();
    return made;
  }
  static QWidget* row(TrackingPermissions& panel, const char* name) { return panel.findChild<QWidget*>(name); }
  static QString title(TrackingPermissions& panel, const char* name) {
    return row(panel, name)->findChild<QLabel*>("title")->text();
  }
  static QString detail(TrackingPermissions& panel, const char* name) {
    return row(panel, name)->findChild<QLabel*>("detail")->text();
  }
  static SheetButton* button(TrackingPermissions& panel, const char* name) {
    return row(panel, name)->findChild<SheetButton*>("action");
  }
  static bool checked(TrackingPermissions& panel, const char* name) {
    return row(panel, name)->findChild<QLabel*>("check")->isVisible();
  }
  static std::optional<QString> message(TrackingPermissions& panel) {
    auto* line = panel.findChild<SheetMessage*>();
    if (!line->isVisible()) return std::nullopt;
    return line->message();
  }
  static void settle() { QCoreApplication::processEvents(); }
};

TEST_F(TrackingPermissionsTest, WindowTitlesArePolledWhileMissingAndShown) {
  for (const char* name : {"macwindow", "safari", "power", "checkmark.circle.fill"}) {
    EXPECT_TRUE(Symbols::exists(name)) << name;
  }
  permissions.reason = "Activity recording needs an X11 display, and none is reachable.";
  auto shown = panel();
  EXPECT_EQ(title(*shown, "window-titles"), "Window titles need an X11 display");
  EXPECT_EQ(detail(*shown, "window-titles"), "Activity recording needs an X11 display, and none is reachable.");
  EXPECT_FALSE(button(*shown, "window-titles")->isVisible()) << "nothing can be granted";
  EXPECT_FALSE(checked(*shown, "window-titles"));
  ASSERT_TRUE(shown->poll().isActive());
  EXPECT_EQ(shown->poll().interval(), 2000);

  // Two seconds on, still missing; then the display is there.
  QMetaObject::invokeMethod(const_cast<QTimer*>(&shown->poll()), "timeout");
  EXPECT_TRUE(shown->poll().isActive());
  permissions.reason.reset();
  QMetaObject::invokeMethod(const_cast<QTimer*>(&shown->poll()), "timeout");
  EXPECT_EQ(title(*shown, "window-titles"), "Window titles: allowed");
  EXPECT_EQ(detail(*shown, "window-titles"),
            "Lets rules and automatic name matching read the front window\u2019s title.");
  EXPECT_TRUE(checked(*shown, "window-titles"));
  EXPECT_FALSE(shown->poll().isActive()) << "the poll ends once titles can be read";

  // Shown with titles readable, nothing polls; hidden, nothing polls either.
  auto readable = panel();
  EXPECT_FALSE(readable->poll().isActive());
  permissions.reason = "gone";
  auto missing = panel();
  ASSERT_TRUE(missing->poll().isActive());
  permissions.reason.reset();
  missing->hide();
  EXPECT_FALSE(missing->poll().isActive());
  EXPECT_EQ(missing->state().titlesUnavailable, std::nullopt) << "a poll cut short still reads once";
}

TEST_F(TrackingPermissionsTest, ActivationReadsEverythingAgainWhileShown) {
  permissions.reason = "no display";
  permissions.chrome = std::vector<pid_t>{40};
  auto shown = panel();
  ASSERT_EQ(permissions.checks.size(), 1u) << "the silent check when shown";
  EXPECT_EQ(permissions.checks[0], std::make_pair(pid_t{40}, false));
  permissions.answer(Access::needsPermission);
  settle();
  permissions.reason.reset();
  permissions.login = LoginItem::Status::enabled;
  permissions.chrome = std::vector<pid_t>{41};
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(title(*shown, "window-titles"), "Window titles: allowed");
  EXPECT_EQ(title(*shown, "login"), "Opens at login");
  ASSERT_EQ(permissions.checks.size(), 2u);
  EXPECT_EQ(permissions.checks[1], std::make_pair(pid_t{41}, false));
  permissions.answer(Access::allowed);
  settle();
  EXPECT_EQ(title(*shown, "chrome"), "Chrome Automation: allowed");
  EXPECT_EQ(message(*shown), std::nullopt) << "silent checks write no message";

  // Hidden, the panel hears no activation.
  shown->hide();
  permissions.login = LoginItem::Status::notRegistered;
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_TRUE(shown->state().loginEnabled);
}

TEST_F(TrackingPermissionsTest, ChromeIsCheckedOneAtATimeAndItsMessagesStay) {
  auto shown = panel();
  // Chrome not running: the silent check says so quietly, the asked one with a message.
  EXPECT_TRUE(permissions.checks.empty());
  EXPECT_EQ(title(*shown, "chrome"), "Chrome Automation (optional)");
  EXPECT_EQ(detail(*shown, "chrome"), "Reads the active Chrome tab when the Quillfen extension isn\u2019t installed.");
  EXPECT_EQ(button(*shown, "chrome")->text(), "Allow\u2026");
  EXPECT_EQ(message(*shown), std::nullopt);
  QTest::mouseClick(button(*shown, "chrome"), Qt::LeftButton);
  EXPECT_EQ(message(*shown), "Open Google Chrome, then choose Allow again.");
  EXPECT_EQ(shown->state().chromeAccess, Access::notRunning);
  EXPECT_TRUE(permissions.checks.empty()) << "no prompt without Chrome";

  // Two Chrome processes: the first is asked; the button waits, and a second ask is dropped.
  permissions.chrome = std::vector<pid_t>{7, 8};
  QTest::mouseClick(button(*shown, "chrome"), Qt::LeftButton);
  EXPECT_EQ(message(*shown), std::nullopt) << "a check that finds Chrome clears the message";
  ASSERT_EQ(permissions.checks.size(), 1u);
  EXPECT_EQ(permissions.checks[0], std::make_pair(pid_t{7}, true));
  EXPECT_EQ(button(*shown, "chrome")->text(), "Checking\u2026");
  EXPECT_FALSE(button(*shown, "chrome")->isEnabled());
  shown->updateChromeAccess(true);
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(permissions.checks.size(), 1u);
  permissions.answer(Access::denied);
  settle();
  EXPECT_EQ(message(*shown),
            "Allow Google Chrome for Quillfen in System Settings \u2192 Privacy & Security \u2192 Automation.");
  EXPECT_EQ(button(*shown, "chrome")->text(), "Allow\u2026");
  EXPECT_TRUE(button(*shown, "chrome")->isEnabled());

  // Allowed later at an activation: the row changes, the message stays until the login toggle.
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  permissions.answer(Access::allowed);
  settle();
  EXPECT_EQ(title(*shown, "chrome"), "Chrome Automation: allowed");
  EXPECT_TRUE(checked(*shown, "chrome"));
  EXPECT_FALSE(button(*shown, "chrome")->isVisible());
  EXPECT_TRUE(message(*shown));
  QTest::mouseClick(button(*shown, "login"), Qt::LeftButton);
  EXPECT_EQ(message(*shown), std::nullopt);
}

TEST_F(TrackingPermissionsTest, WithoutChromeAutomationThereIsNoChromeRow) {
  permissions.automation = false;
  auto shown = panel();
  EXPECT_FALSE(row(*shown, "chrome"));
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_TRUE(permissions.checks.empty());
}

TEST_F(TrackingPermissionsTest, TheLoginItemTurnsOnAndOffAndReportsFailures) {
  auto shown = panel();
  EXPECT_EQ(title(*shown, "login"), "Open at login");
  EXPECT_EQ(detail(*shown, "login"), "Tracking is always on, so Quillfen should start with your computer.");
  EXPECT_EQ(button(*shown, "login")->text(), "Turn on");
  EXPECT_FALSE(checked(*shown, "login"));

  QTest::mouseClick(button(*shown, "login"), Qt::LeftButton);
  ASSERT_EQ(permissions.loginChanges, std::vector<bool>{true});
  permissions.endLoginChange(LoginItem::Status::notFound, "Permission denied");
  settle();
  EXPECT_EQ(message(*shown), "Couldn\u2019t update the autostart entry. Permission denied");
  EXPECT_EQ(title(*shown, "login"), "Open at login") << "the status read back";

  QTest::mouseClick(button(*shown, "login"), Qt::LeftButton);
  EXPECT_EQ(message(*shown), std::nullopt);
  permissions.endLoginChange(LoginItem::Status::enabled);
  settle();
  EXPECT_EQ(title(*shown, "login"), "Opens at login");
  EXPECT_TRUE(checked(*shown, "login"));
  EXPECT_EQ(button(*shown, "login")->text(), "Turn off");
  QTest::mouseClick(button(*shown, "login"), Qt::LeftButton);
  EXPECT_EQ(permissions.loginChanges, (std::vector<bool>{true, true, false}));

  // The panel goes while the change runs; the change still ends, and nothing is shown.
  shown.reset();
  permissions.endLoginChange(LoginItem::Status::notFound);
  settle();
  EXPECT_TRUE(permissions.loginChange->future().isFinished());
}

// The panel over this desktop's permissions, with an autostart folder of its own.
TEST_F(TrackingPermissionsTest, TheRealAutostartEntryNamesThisProgram) {
  test::TempFolder home;
  test::ScopedVariable config("XDG_CONFIG_HOME", home.path());
  test::ScopedVariable systemDirs("XDG_CONFIG_DIRS", home / "system");
  test::FakeDesktopProbe probe;
  DesktopPermissions system(probe);
  TrackingPermissions shown(system);
  shown.show();
  EXPECT_FALSE(shown.findChild<QWidget*>("chrome"));
  const std::string entry = home / "autostart/com.velmorrow.pendrel.desktop";

  QTest::mouseClick(button(shown, "login"), Qt::LeftButton);
  ASSERT_TRUE(test::processEventsUntil([&] { return shown.state().loginEnabled; }));
  std::ifstream file(entry);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Exec=\"" + QCoreApplication::applicationFilePath().toStdString() + "\"\n"), std::string::npos)
      << text;
  QTest::mouseClick(button(shown, "login"), Qt::LeftButton);
  ASSERT_TRUE(test::processEventsUntil([&] { return !shown.state().loginEnabled; }));
  EXPECT_FALSE(std::filesystem::exists(entry));

  // A file where the folder should be: the system's message under the rows.
  std::filesystem::remove_all(home / "autostart");
  home.write("autostart", "");
  QTest::mouseClick(button(shown, "login"), Qt::LeftButton);
  ASSERT_TRUE(test::processEventsUntil([&] { return shown.error().has_value(); }));
  EXPECT_TRUE(shown.error()->startsWith(QString::fromUtf8("Couldn\u2019t update the autostart entry. ")))
      << shown.error()->toStdString();
  EXPECT_GT(shown.error()->size(), 40);
  EXPECT_FALSE(shown.state().loginEnabled);
}

}  // namespace
}  // namespace pendrel
