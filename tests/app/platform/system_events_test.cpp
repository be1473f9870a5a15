// System events from logind and the screen savers as python-dbusmock plays them on a private bus.
#include "app/platform/system_events.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>

#include "core/platform/notify.h"
#include "tests/app/qt_application.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/session_bus.h"

namespace pendrel {
namespace {

const QString mock = "org.freedesktop.DBus.Mock";
const QString login = "org.freedesktop.login1";
const QString manager = "/org/freedesktop/login1";

// One private bus serves as both the system and the session bus; the mocks
// are started on it (Debian's dbusmock belongs to its own python3).
class SystemEventsTest : public ::testing::Test {
 protected:
  SystemEventsTest() {
    test::application();
    address = QString::fromUtf8(std::getenv("DBUS_SESSION_BUS_ADDRESS"));
    bus = QDBusConnection::connectToBus(address, connectionName);
  }
  ~SystemEventsTest() override {
    mocks.clear();
    QDBusConnection::disconnectFromBus(connectionName);
  }

  // Starts a mock and waits until it owns its name.
  void startMock(const std::vector<std::string>& arguments, const QString& service) {
    std::vector<std::string> argv{"/usr/bin/python3", "-m", "dbusmock"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    mocks.push_back(std::make_unique<test::BackgroundProgram>(argv));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.interface()->isServiceRegistered(service).value(); }, 20000))
        << "dbusmock did not start: " << service.toStdString();
  }
  void startLogind() { startMock({"--template", "logind"}, login); }
  QDBusMessage call(const QString& service, const QString& path, const QString& interface, const QString& method,
                    const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message);
    EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    return reply;
  }
  void addSession(const QString& id) {
    call(login, manager, mock, "AddSession", {id, "seat0", QVariant::fromValue(1000u), "someone", true});
  }
  void setLocked(const QString& session, bool locked) {
    call(login, manager + "/session/" + session, "org.freedesktop.login1.Session", "SetLockedHint", {locked});
  }
  // Sets the session's lock until the events hear it, which they do once they have found the session.
  void waitForSession(QSignalSpy& events, const QString& session) {
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          setLocked(session, false);
          return QTest::qWaitFor([&] { return !events.isEmpty(); }, 200);
        },
        20000));
    QTest::qWait(100);
    events.clear();
  }
  static QStringList names(const QSignalSpy& events) {
    QStringList found;
    for (const auto& arguments : events) found << arguments.front().toString();
    return found;
  }
  static bool waitFor(QSignalSpy& events, int count) {
    return QTest::qWaitFor([&] { return events.count() >= count; }, 10000);
  }

  test::SessionBus sessionBus;
  test::ScopedVariable system{"DBUS_SYSTEM_BUS_ADDRESS", std::getenv("DBUS_SESSION_BUS_ADDRESS")};
  QString address;
  const QString connectionName = "system-events-test";
  QDBusConnection bus{QString()};
  std::vector<std::unique_ptr<test::BackgroundProgram>> mocks;
};

TEST_F(SystemEventsTest, SleepLockAndActivityOfTheOwnSessionAreFourIndependentPairs) {
  test::ScopedVariable id("XDG_SESSION_ID", "c2");
  startLogind();
  addSession("c1");
  addSession("c2");
  SystemEvents events(bus, bus);
  QSignalSpy heard(&events, &SystemEvents::event);
  waitForSession(heard, "c2");

  // Another session's lock is not this one's.
  setLocked("c1", true);
  call(login, manager, mock, "EmitSignal",
       {"org.freedesktop.login1.Manager", "PrepareForSleep", "b", QVariantList{QVariant::fromValue(QDBusVariant(true))}});
  setLocked("c2", true);
  call(login, manager + "/session/c2", mock, "UpdateProperties",
       {"org.freedesktop.login1.Session", QVariantMap{{"Active", false}}});
  call(login, manager, mock, "EmitSignal",
       {"org.freedesktop.login1.Manager", "PrepareForSleep", "b", QVariantList{QVariant::fromValue(QDBusVariant(false))}});
  setLocked("c2", false);
  call(login, manager + "/session/c2", mock, "UpdateProperties",
       {"org.freedesktop.login1.Session", QVariantMap{{"Active", true}}});
  ASSERT_TRUE(waitFor(heard, 6));
  QTest::qWait(200);
  EXPECT_EQ(names(heard), (QStringList{"sleep", "sessionLocked", "sessionInactive", "wake", "sessionUnlocked",
                                       "sessionActive"}));
}

TEST_F(SystemEventsTest, WithoutASessionIdTheAutoSessionIsAskedForItsChangedProperty) {
  test::ScopedVariable id("XDG_SESSION_ID", std::optional<std::string>());
  startLogind();
  addSession("auto");
  SystemEvents events(bus, bus);
  QSignalSpy heard(&events, &SystemEvents::event);
  waitForSession(heard, "auto");

  // A change announced without its value is read back.
  call(login, manager + "/session/auto", mock, "UpdateProperties",
       {"org.freedesktop.login1.Session", QVariantMap{{"Active", false}}});
  ASSERT_TRUE(waitFor(heard, 1));
  heard.clear();
  call(login, manager + "/session/auto", mock, "EmitSignal",
       {"org.freedesktop.DBus.Properties", "PropertiesChanged", "sa{sv}as",
        QVariantList{QVariant::fromValue(QDBusVariant("org.freedesktop.login1.Session")),
                     QVariant::fromValue(QDBusVariant(QVariantMap{})),
                     QVariant::fromValue(QDBusVariant(QStringList{"Active"}))}});
  ASSERT_TRUE(waitFor(heard, 1));
  EXPECT_EQ(names(heard), QStringList{"sessionInactive"});
}

TEST_F(SystemEventsTest, BothScreenSaversAndTheRulesAndDiaryChangedSignalsAreHeard) {
  startMock({"--template", "gnome_screensaver"}, "org.gnome.ScreenSaver");
  startMock({"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
            "org.freedesktop.ScreenSaver");
  SystemEvents events(bus, bus);
  QSignalSpy heard(&events, &SystemEvents::event);
  QSignalSpy rules(&events, &SystemEvents::rulesChanged);
  QSignalSpy diary(&events, &SystemEvents::diaryChanged);

  call("org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", "SetActive", {true});
  ASSERT_TRUE(waitFor(heard, 1));
  call("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", mock, "EmitSignal",
       {"org.freedesktop.ScreenSaver", "ActiveChanged", "b", QVariantList{QVariant::fromValue(QDBusVariant(false))}});
  ASSERT_TRUE(waitFor(heard, 2));
  EXPECT_EQ(names(heard), (QStringList{"screenSaverOn", "screenSaverOff"}));

  ASSERT_TRUE(Notify::post(Notify::Notification::rulesChanged));
  ASSERT_TRUE(Notify::post(Notify::Notification::diaryChanged));
  EXPECT_TRUE(QTest::qWaitFor([&] { return rules.count() == 1 && diary.count() == 1; }, 10000));
  ASSERT_TRUE(Notify::post(Notify::Notification::diaryChanged));
  EXPECT_TRUE(QTest::qWaitFor([&] { return diary.count() == 2; }, 10000));
  QTest::qWait(200);
  EXPECT_EQ(rules.count(), 1);
  EXPECT_EQ(diary.count(), 2);
}

TEST_F(SystemEventsTest, WithoutBusesNothingIsHeardAndNothingFails) {
  SystemEvents events(QDBusConnection("system-events-no-bus"), QDBusConnection("system-events-no-bus"));
  QSignalSpy heard(&events, &SystemEvents::event);
  QTest::qWait(200);
  EXPECT_TRUE(heard.isEmpty());
}

}  // namespace
}  // namespace pendrel
