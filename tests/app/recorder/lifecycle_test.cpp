// The recorder's start, snooze, system events and finish, over a fake desktop and a temporary ledger.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QGuiApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "app/platform/window_titles.h"
#include "app/recorder/core/recording_lease.h"
#include "app/recorder/core/suspensions.h"
#include "app/recorder/focus_recorder.h"
#include "app/runner/app_notifications.h"
#include "app/runner/ledger_runner.h"
#include "core/all/core.h"
#include "core/cli/runner.h"
#include "core/engine/base/time_zones.h"
#include "core/engine/ledger/database.h"
#include "core/platform/notify.h"
#include "tests/app/platform/fake_desktop_probe.h"
#include "tests/app/qt_application.h"
#include "tests/app/recorder/test_blocks.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/session_bus.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

const std::string noRoom = "CREATE TRIGGER no_room BEFORE INSERT ON focus_blocks BEGIN SELECT RAISE(ABORT, 'no room'); END";
const char* const anotherWindow = "Another Quillfen window is using this activity ledger.";

QString name(std::string_view event) { return QString::fromUtf8(event.data(), qsizetype(event.size())); }

class LifecycleRecorder : public FocusRecorder {
 public:
  using FocusRecorder::FocusRecorder;
  using FocusRecorder::useClocks;
  using FocusRecorder::useSystemEvents;
};

// Buses that cannot be reached: the system's events stay silent.
std::unique_ptr<SystemEvents> silentSystem() {
  return std::make_unique<SystemEvents>(QDBusConnection("lifecycle-no-bus"), QDBusConnection("lifecycle-no-bus"));
}

class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() {
    CLI::run({"init", "--timezone", "UTC"}, std::nullopt, {{"PENDREL_DB", ledger}, {"HOME", folder.path()}},
             Core::operations());
  }
  // Commands and the installation may still run when a test ends; they must
  // not outlive the ledger, the environment or the process's statics.
  ~LifecycleTest() override {
    Ledger::waitForAll();
    QThreadPool::globalInstance()->waitForDone();
  }

  // A recorder on the fake desktop, with an editor in front; made when the
  // test has set up what it reads at creation (the stored snooze).
  LifecycleRecorder& recorder() {
    if (!made_) {
      auto desktop = std::make_unique<test::FakeDesktopProbe>();
      probe = desktop.get();
      probe->front = FrontmostApplication{"org.example.Editor", "Editor", ::getpid()};
      made_ = std::make_unique<LifecycleRecorder>(std::move(desktop));
      made_->useSystemEvents(silentSystem());
    }
    return *made_;
  }
  void start() {
    recorder().prepare();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder().ready(); }, 30000)) << recorder().error().value_or("");
  }
  // Whether another process could take the recording lock now; this one's own lease counts as another.
  static std::optional<std::string> lockFailure() {
    try {
      RecordingLease lease;
      return std::nullopt;
    } catch (const std::exception& failure) {
      return failure.what();
    }
  }
  // A change of the project list reads the configuration once: one observer.
  void expectOneReadPerProjectsChange() {
    QSignalSpy rules(&recorder(), &FocusRecorder::rulesChanged);
    emit AppNotifications::instance().projectsChanged();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rules.count() > 0; }, 20000));
    QTest::qWait(300);
    EXPECT_EQ(rules.count(), 1);
  }
  std::vector<std::string> storedBlocks() {
    std::vector<std::string> ids;
    for (const auto& row : Database(ledger).query("SELECT id FROM focus_blocks ORDER BY id")) {
      ids.push_back(*row["id"].stringValue());
    }
    return ids;
  }

  QApplication& application = test::freshApplication();
  test::TempFolder folder;
  std::string ledger = folder / "ledger.db";
  test::ScopedVariable database{"PENDREL_DB", ledger};
  test::FakeDesktopProbe* probe = nullptr;

 private:
  std::unique_ptr<LifecycleRecorder> made_;
};

TEST_F(LifecycleTest, TwoPreparesAtOnceStartOnceAndObserveOnce) {
  recorder().prepare();
  recorder().prepare();
  ASSERT_TRUE(QTest::qWaitFor([&] { return recorder().ready() && !recorder().changing(); }, 30000));
  QTest::qWait(200);
  EXPECT_EQ(recorder().revision(), 1);
  EXPECT_TRUE(recorder().enabled());
  EXPECT_EQ(recorder().error(), std::nullopt);
  EXPECT_EQ(lockFailure(), anotherWindow);
  // Tracking was off in the new ledger; the start switched it on there.
  const std::string config =
      *CLI::run({"focus", "config"}, std::nullopt, {{"PENDREL_DB", ledger}}, Core::operations());
  EXPECT_NE(config.find("\"enabled\": true"), std::string::npos) << config;

  expectOneReadPerProjectsChange();
}

TEST_F(LifecycleTest, AFailedLockShowsItsMessageAndRetryStartsOver) {
  std::optional<RecordingLease> other(std::in_place);
  recorder().prepare();
  EXPECT_EQ(recorder().error(), anotherWindow);
  EXPECT_FALSE(recorder().ready());
  other.reset();

  recorder().retry();
  ASSERT_TRUE(QTest::qWaitFor([&] { return recorder().ready(); }, 30000));
  // A start never clears the error; a later successful save does.
  EXPECT_EQ(recorder().error(), anotherWindow);
  EXPECT_TRUE(recorder().enabled());
  // Observers of the failed start are not registered a second time.
  expectOneReadPerProjectsChange();
}

TEST_F(LifecycleTest, AFailedStartKeepsItsMessageUntilALaterSaveSucceeds) {
  const std::string healthy = folder / "healthy.db";
  std::filesystem::copy_file(ledger, healthy);
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::function<void()> mend;
    std::string message;
  };
  std::optional<RecordingLease> other;
  const Case cases[] = {
      {"a second copy holds the lock", [&] { other.emplace(); }, [&] { other.reset(); }, anotherWindow},
      {"the ledger is not a database", [&] { std::ofstream(ledger, std::ios::trunc) << std::string(4096, 'x'); },
       [&] { std::filesystem::copy_file(healthy, ledger, std::filesystem::copy_options::overwrite_existing); },
       "file is not a database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto desktop = std::make_unique<test::FakeDesktopProbe>();
    desktop->front = FrontmostApplication{"org.example.Editor", "Editor", ::getpid()};
    LifecycleRecorder recorder(std::move(desktop));
    recorder.useSystemEvents(silentSystem());
    c.spoil();
    recorder.prepare();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.error().has_value(); }, 30000));
    EXPECT_EQ(recorder.error(), c.message);
    EXPECT_FALSE(recorder.ready());
    // Showing a window again while the cause lasts fails the same way and keeps the text.
    recorder.prepare();
    QTest::qWait(300);
    EXPECT_EQ(recorder.error(), c.message);

    c.mend();
    recorder.prepare();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.ready(); }, 30000));
    EXPECT_EQ(recorder.error(), c.message) << "a start does not clear it";
    // The first delivery that succeeds does.
    recorder.queue(test::closedBlocks(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.error(); }, 30000));
    QFuture<void> finished = recorder.finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.isFinished(); }, 30000));
  }
}

TEST_F(LifecycleTest, ARecorderGoingAwayWaitsForASlowTitleReadOnItsProbe) {
  auto desktop = std::make_unique<test::FakeDesktopProbe>();
  desktop->titleDelay = 800ms;
  desktop->setTitle(42, "Inbox");
  test::FakeDesktopProbe& slow = *desktop;
  auto recorder = std::make_unique<LifecycleRecorder>(std::move(desktop));
  QFuture<std::optional<std::string>> read = WindowTitles::readFocusedTitle(slow, {"org.example.Mail", "Mail", 42});
  QThread::msleep(100);
  // The read runs on the application's own pool, which the recorder waits for.
  EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
  recorder.reset();
  EXPECT_TRUE(read.isFinished());
  EXPECT_EQ(read.result(), "Inbox");
}

TEST_F(LifecycleTest, AFailedRecoveryReleasesTheLock) {
  std::ofstream(ledger, std::ios::trunc) << std::string(4096, 'x');
  recorder().prepare();
  ASSERT_TRUE(QTest::qWaitFor([&] { return recorder().error().has_value(); }, 30000));
  EXPECT_FALSE(recorder().ready());
  EXPECT_FALSE(recorder().enabled());
  EXPECT_EQ(lockFailure(), std::nullopt);
}

TEST_F(LifecycleTest, ADesktopThatCannotBeSeenTakesNoLockUntilItCan) {
  recorder();
  probe->reason = "Quillfen can only see windows of an X11 session.";
  recorder().prepare();
  EXPECT_EQ(recorder().error(), probe->reason);
  EXPECT_FALSE(recorder().ready());
  EXPECT_EQ(lockFailure(), std::nullopt);
  // Nothing was started in the background either.
  QTest::qWait(300);
  EXPECT_EQ(recorder().revision(), 0);

  probe->reason.reset();
  recorder().retry();
  ASSERT_TRUE(QTest::qWaitFor([&] { return recorder().ready(); }, 30000));
  EXPECT_TRUE(recorder().enabled());
}

TEST_F(LifecycleTest, AStoredSnoozeStillRunningHoldsSamplingUntilItEnds) {
  const QDateTime end = QDateTime::currentDateTimeUtc().addMSecs(1500);
  QSettings().setValue("snoozedUntil", end);
  start();
  EXPECT_FALSE(recorder().enabled());
  EXPECT_EQ(recorder().status().label(), "Snoozed");
  ASSERT_NE(recorder().snoozedUntil(), std::nullopt);

  ASSERT_TRUE(QTest::qWaitFor([&] { return recorder().enabled(); }, 10000));
  EXPECT_GE(QDateTime::currentDateTimeUtc(), end);
  EXPECT_EQ(recorder().snoozedUntil(), std::nullopt);
  EXPECT_FALSE(QSettings().contains("snoozedUntil"));
}

TEST_F(LifecycleTest, AStoredSnoozeThatHasPassedIsRemovedAndSamplingStarts) {
  QSettings().setValue("snoozedUntil", QDateTime::currentDateTimeUtc().addSecs(-3600));
  start();
  EXPECT_TRUE(recorder().enabled());
  EXPECT_EQ(recorder().snoozedUntil(), std::nullopt);
  EXPECT_FALSE(QSettings().contains("snoozedUntil"));
}

TEST_F(LifecycleTest, UntilTomorrowOnTheLongDayInBerlinEndsAtTheNextMidnight) {
  test::ScopedVariable zone("TZ", "Europe/Berlin");
  const TimeZone berlin = *TimeZone::named("Europe/Berlin");
  // 00:30 on the 25-hour day: a day ahead is still the same day.
  Instant now(std::chrono::seconds(Calendar(berlin).seconds({2025, 10, 26, 0, 30, 0})));
  recorder().useClocks({[&] { return now; }, [] { return std::chrono::nanoseconds(5s); }});
  start();
  ASSERT_TRUE(recorder().enabled());

  recorder().snooze(std::nullopt);
  const Instant midnight(std::chrono::seconds(Calendar(berlin).seconds({2025, 10, 27, 0, 0, 0})));
  EXPECT_EQ(recorder().snoozedUntil(), midnight);
  EXPECT_EQ(QSettings().value("snoozedUntil").toDateTime(), QDateTime::fromSecsSinceEpoch(1761519600, Qt::UTC));
  EXPECT_FALSE(recorder().enabled());
  EXPECT_EQ(recorder().status().label(), "Snoozed");

  // A second snooze replaces the end.
  recorder().snooze(15);
  EXPECT_EQ(recorder().snoozedUntil(), now + 15min);

  // The machine slept past the end: its wake resumes at once.
  QTest::qWait(200);
  EXPECT_FALSE(recorder().enabled());
  now += 20min;
  recorder().systemEvent(name(Suspensions::wake));
  ASSERT_TRUE(QTest::qWaitFor([&] { return recorder().enabled(); }, 5000));
  EXPECT_EQ(recorder().snoozedUntil(), std::nullopt);
}

TEST_F(LifecycleTest, SleepClosesTheOpenBlockAndOnlyTheLastResumeEndsTheSuspension) {
  start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return recorder().status().label() == "Tracking Editor"; }, 10000));
  // A block holds the time between samples: two ticks make one.
  QTest::qWait(2200);
  recorder().systemEvent(name(Suspensions::sleep));
  recorder().systemEvent(name(Suspensions::screenSaverOn));
  ASSERT_TRUE(QTest::qWaitFor([&] { return recorder().status().label() == "Session inactive"; }, 5000));
  // The block open at the sleep is closed in the ledger at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return storedBlocks().size() == 1 && !recorder().flushing(); }, 20000));
  EXPECT_EQ(Database(ledger).query("SELECT id FROM focus_blocks WHERE closed = 1").size(), 1u);

  // The screens wake while the machine's own sleep still holds.
  recorder().systemEvent(name(Suspensions::screenSaverOff));
  QTest::qWait(1500);
  EXPECT_EQ(recorder().status().label(), "Session inactive");
  recorder().systemEvent(name(Suspensions::wake));
  EXPECT_TRUE(QTest::qWaitFor([&] { return recorder().status().label() == "Tracking Editor"; }, 5000));
}

TEST_F(LifecycleTest, SnoozeBeforeTheStartDoesNothing) {
  recorder().snooze(15);
  EXPECT_EQ(recorder().snoozedUntil(), std::nullopt);
  EXPECT_FALSE(QSettings().contains("snoozedUntil"));
}

TEST_F(LifecycleTest, FinishWaitsForTheRunningSaveThenSendsWhatItLeft) {
  start();
  Database(ledger).execute(noRoom);
  // The running save fails; by the time finish looks again the ledger has room.
  QObject::connect(&recorder(), &FocusRecorder::errorChanged, [&] {
    if (recorder().error()) Database(ledger).execute("DROP TRIGGER IF EXISTS no_room");
  });
  recorder().queue(test::closedBlocks(2));
  ASSERT_TRUE(recorder().flushing());
  QFuture<void> finished = recorder().finish();
  EXPECT_FALSE(finished.isFinished());
  EXPECT_FALSE(recorder().enabled());
  EXPECT_EQ(recorder().status().label(), "Snoozed");

  ASSERT_TRUE(QTest::qWaitFor([&] { return finished.isFinished(); }, 30000));
  // The two queued blocks and the editor's own, which the finish closed.
  EXPECT_EQ(storedBlocks().size(), 3u);
  EXPECT_EQ(Database(ledger).query("SELECT id FROM focus_blocks WHERE closed = 0").size(), 0u);
  EXPECT_TRUE(recorder().pending().empty());
  EXPECT_EQ(recorder().error(), std::nullopt);

  // A second finish has nothing to stop or send; nothing starts sampling again.
  QFuture<void> again = recorder().finish();
  EXPECT_TRUE(QTest::qWaitFor([&] { return again.isFinished(); }, 5000));
  recorder().resume();
  EXPECT_FALSE(recorder().enabled());
}

TEST_F(LifecycleTest, FinishBeforeAnyStartEndsAtOnce) {
  QFuture<void> finished = recorder().finish();
  EXPECT_TRUE(QTest::qWaitFor([&] { return finished.isFinished(); }, 1000));
  recorder().prepare();
  QTest::qWait(500);
  EXPECT_TRUE(recorder().ready() || recorder().error());
  EXPECT_FALSE(recorder().enabled());
}

TEST_F(LifecycleTest, TheRulesChangedSignalReadsTheConfigurationAgainUntilTheFinish) {
  test::SessionBus bus;
  const QDBusConnection session =
      QDBusConnection::connectToBus(QString::fromUtf8(std::getenv("DBUS_SESSION_BUS_ADDRESS")), "lifecycle-session");
  ASSERT_TRUE(session.isConnected());
  recorder().useSystemEvents(std::make_unique<SystemEvents>(QDBusConnection("lifecycle-no-bus"), session));
  start();
  EXPECT_TRUE(recorder().rules().empty());

  CLI::run({"focus", "save-rule", "--ignore", "--field", "app", "--keyword", "Editor"}, std::nullopt,
           {{"PENDREL_DB", ledger}}, Core::operations());
  ASSERT_TRUE(Notify::post(Notify::Notification::rulesChanged));
  ASSERT_TRUE(QTest::qWaitFor([&] { return recorder().rules().size() == 1; }, 20000));
  EXPECT_EQ(recorder().rules().front().keyword, "Editor");

  QFuture<void> finished = recorder().finish();
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished.isFinished(); }, 20000));
  QSignalSpy rules(&recorder(), &FocusRecorder::rulesChanged);
  ASSERT_TRUE(Notify::post(Notify::Notification::rulesChanged));
  QTest::qWait(500);
  EXPECT_EQ(rules.count(), 0);
  QDBusConnection::disconnectFromBus("lifecycle-session");
}

TEST_F(LifecycleTest, ComingBackToTheApplicationReadsTheConfigurationAgain) {
  start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder().changing(); }, 20000));
  CLI::run({"focus", "save-rule", "--ignore", "--field", "app", "--keyword", "Editor"}, std::nullopt,
           {{"PENDREL_DB", ledger}}, Core::operations());
  // The offscreen platform has no other application to switch to, so the change is announced as the platform would.
  emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
  QTest::qWait(300);
  EXPECT_TRUE(recorder().rules().empty());
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_TRUE(QTest::qWaitFor([&] { return recorder().rules().size() == 1; }, 20000));
}

// isDemo is worked out once per process, so the demo runs in a process of its own.
TEST_F(LifecycleTest, ADemoReadsTheConfigurationButNeverSamplesNorInstalls) {
  const char* demo = std::getenv("QUILLFEN_DEMO");
  if (!demo || std::string_view(demo) != "1") {
    std::vector<std::string> environment{"QUILLFEN_DEMO=1"};
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    test::ProgramOptions options;
    options.environment = environment;
    const test::ProgramRun run = test::runProgram(
        {"/proc/self/exe", "--gtest_filter=LifecycleTest.ADemoReadsTheConfigurationButNeverSamplesNorInstalls"},
        options);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out;
    return;
  }
  ASSERT_TRUE(FocusRecorder::isDemo());
  start();
  EXPECT_TRUE(recorder().enabled());
  EXPECT_EQ(recorder().status().label(), "Tracking");
  // An editor is in front and activations come in, yet nothing looks at them.
  probe->activate(FrontmostApplication{"org.example.Terminal", "Terminal", ::getpid()});
  recorder().systemEvent(name(Suspensions::activated));
  QTest::qWait(2500);
  EXPECT_EQ(recorder().status().label(), "Tracking");
  EXPECT_EQ(recorder().chromeSetup(), std::nullopt);
  QFuture<void> finished = recorder().finish();
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished.isFinished(); }, 5000));
  EXPECT_TRUE(storedBlocks().empty());
}

TEST_F(LifecycleTest, TheBrowserHostIsInstalledOnceInTheBackground) {
  test::TempFolder home;
  test::ScopedVariable variable("HOME", home.path());
  test::ScopedVariable data("XDG_DATA_HOME", std::optional<std::string>());
  test::ScopedVariable config("XDG_CONFIG_HOME", home / "config");
  QSignalSpy setups(&recorder(), &FocusRecorder::chromeSetupChanged);
  start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return recorder().chromeSetup().has_value(); }, 20000));
  EXPECT_EQ(recorder().chromeSetup(), ChromeBridge::Setup{ChromeBridge::Setup::NoBrowser{}});
  EXPECT_EQ(setups.count(), 1);
}

}  // namespace
}  // namespace pendrel
