#include "app/platform/appearance_service.h"

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <chrono>

#include "tests/app/qt_application.h"
#include "tests/support/session_bus.h"

namespace pendrel {
namespace {

const char* const service = "org.freedesktop.portal.Desktop";
const char* const path = "/org/freedesktop/portal/desktop";
const char* const interface = "org.freedesktop.portal.Settings";

// The desktop portal's settings as the appearance reads them: "color-scheme" is the scheme given, or unknown.
class FakePortal : public QDBusVirtualObject {
 public:
  std::optional<uint> scheme;

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != interface || message.member() != "Read") return false;
    const QStringList arguments = {message.arguments().value(0).toString(), message.arguments().value(1).toString()};
    if (!scheme || arguments != QStringList{"org.freedesktop.appearance", "color-scheme"}) {
      connection.send(message.createErrorReply("org.freedesktop.portal.Error.NotFound", "Requested setting not found"));
    } else {
      connection.send(message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(*scheme))))));
    }
    return true;
  }
  QString introspect(const QString&) const override { return {}; }
};

class AppearanceTest : public ::testing::Test {
 protected:
  // Connections by address: the bus library remembers the first session bus address a process used.
  static QString address() { return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"); }

  void SetUp() override {
    test::application();
    QApplication::setPalette(lightPalette());
    appBus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address(), "app"));
    ASSERT_TRUE(appBus->isConnected());
  }

  void TearDown() override {
    if (portalThread.isRunning()) {
      portalThread.quit();
      portalThread.wait();
    }
    QDBusConnection::disconnectFromBus("portal");
    QDBusConnection::disconnectFromBus("app");
  }

  // The appearance once the portal's first answer is in; it is read without waiting.
  bool darkOnceRead() {
    AppearanceService appearance(*appBus);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !appearance.reading(); }, 10000));
    return appearance.dark();
  }

  // Serves the portal from a thread of its own, as a desktop's portal answers from another process.
  void servePortal(std::optional<uint> scheme) {
    portal.scheme = scheme;
    portal.moveToThread(&portalThread);
    portalThread.start();
    QDBusConnection bus = QDBusConnection::connectToBus(address(), "portal");
    ASSERT_TRUE(bus.registerService(service));
    ASSERT_TRUE(bus.registerVirtualObject(path, &portal));
    // The first call to a fresh service can be slow on a busy machine; the
    // appearance gives the portal only a moment, so wait for it here once.
    QDBusMessage read = QDBusMessage::createMethodCall(service, path, interface, "Read");
    read << QString("org.freedesktop.appearance") << QString("color-scheme");
    ASSERT_NE(appBus->call(read, QDBus::Block, 30000).type(), QDBusMessage::ErrorMessage);
  }

  // The portal's change signal, sent by another process as a desktop would.
  static void announce(uint scheme) {
    const test::ProgramRun run = test::runProgram(
        {"dbus-send", "--session", "--type=signal", path, std::string(interface) + ".SettingChanged",
         "string:org.freedesktop.appearance", "string:color-scheme", "variant:uint32:" + std::to_string(scheme)});
    ASSERT_EQ(run.status, 0) << run.err;
  }

  static QPalette lightPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    return palette;
  }
  static QPalette darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(30, 30, 30));
    palette.setColor(QPalette::WindowText, Qt::white);
    return palette;
  }

  test::SessionBus privateBus;
  std::unique_ptr<QDBusConnection> appBus;
  FakePortal portal;
  QThread portalThread;
};

TEST_F(AppearanceTest, ThePortalsSchemeDecides) {
  servePortal(1);
  EXPECT_TRUE(darkOnceRead());
  portal.scheme = 2;
  QApplication::setPalette(darkPalette());
  EXPECT_FALSE(darkOnceRead());
  // No preference: the palette's lightness.
  portal.scheme = 0;
  EXPECT_TRUE(darkOnceRead());
}

TEST_F(AppearanceTest, WithoutAPortalThePaletteDecides) {
  EXPECT_FALSE(darkOnceRead());
  QApplication::setPalette(darkPalette());
  EXPECT_TRUE(darkOnceRead());
}

TEST_F(AppearanceTest, ASlowPortalDoesNotHoldUpTheCaller) {
  servePortal(1);
  // The portal's thread is busy for longer than the read may take.
  QMetaObject::invokeMethod(&portal, [] { QThread::msleep(1500); });
  const auto made = std::chrono::steady_clock::now();
  AppearanceService appearance(*appBus);
  EXPECT_LT(std::chrono::steady_clock::now() - made, std::chrono::milliseconds(500));
  EXPECT_FALSE(appearance.dark()) << "the palette's choice until the answer is in";
  QSignalSpy changed(&appearance, &AppearanceService::changed);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !appearance.reading(); }, 10000));
  EXPECT_TRUE(appearance.dark());
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(AppearanceTest, FollowsThePortalsChanges) {
  servePortal(1);
  AppearanceService appearance(*appBus);
  ASSERT_TRUE(QTest::qWaitFor([&] { return appearance.dark(); }, 10000));
  QSignalSpy changed(&appearance, &AppearanceService::changed);
  // The subscription reaches the bus in the background: announce until it is there.
  for (int attempt = 0; attempt < 50 && changed.isEmpty(); ++attempt) {
    announce(2);
    changed.wait(200);
  }
  ASSERT_EQ(changed.count(), 1);
  EXPECT_FALSE(appearance.dark());
  EXPECT_EQ(changed.takeFirst().at(0).toBool(), false);
  announce(2);
  announce(1);
  ASSERT_TRUE(changed.wait(5000));
  EXPECT_TRUE(appearance.dark());
  // The same scheme twice switched nothing.
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(AppearanceTest, NoSessionBusMeansLight) {
  QApplication::setPalette(darkPalette());
  const QDBusConnection none = QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none");
  EXPECT_FALSE(AppearanceService(none).dark());
}

TEST_F(AppearanceTest, TheEnvironmentAndTestsCanFixIt) {
  servePortal(1);
  {
    const test::ScopedVariable fixed("QUILLFEN_APPEARANCE", "light");
    EXPECT_FALSE(AppearanceService(*appBus).dark());
  }
  AppearanceService appearance(*appBus);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !appearance.reading(); }, 10000));
  QSignalSpy changed(&appearance, &AppearanceService::changed);
  appearance.force(false);
  appearance.force(false);
  EXPECT_FALSE(appearance.dark());
  EXPECT_EQ(changed.count(), 1);
  announce(1);
  QTest::qWait(200);
  EXPECT_FALSE(appearance.dark());
  appearance.force(std::nullopt);
  EXPECT_TRUE(appearance.dark());
}

}  // namespace
}  // namespace pendrel
