// Revealing a file asks the session's file manager to show it selected, by its file address.
#include "app/platform/file_reveal.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTest>

#include "tests/app/qt_application.h"
#include "tests/support/session_bus.h"

namespace pendrel {
namespace {

// Answers ShowItems on the bus and keeps what it was asked to show.
class FakeFileManager : public QDBusVirtualObject {
 public:
  std::vector<std::pair<QStringList, QString>> shown;

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != "org.freedesktop.FileManager1" || message.member() != "ShowItems") return false;
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 2) return false;
    shown.emplace_back(arguments[0].toStringList(), arguments[1].toString());
    connection.send(message.createReply());
    return true;
  }
  QString introspect(const QString&) const override { return {}; }
};

TEST(FileReveal, AsksTheFileManagerToShowTheFileByItsAddress) {
  // The private bus first: Qt's session connection is made on first use.
  test::SessionBus bus;
  test::application();
  QDBusConnection connection = QDBusConnection::sessionBus();
  ASSERT_TRUE(connection.isConnected());
  FakeFileManager manager;
  ASSERT_TRUE(connection.registerService("org.freedesktop.FileManager1"));
  ASSERT_TRUE(connection.registerVirtualObject("/org/freedesktop/FileManager1", &manager));

  FileReveal::show("/home/ann/My ledgers/#1/ledger.sqlite3");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.shown.empty(); }, 10000));
  ASSERT_EQ(manager.shown.size(), 1u);
  EXPECT_EQ(manager.shown[0].first, QStringList{"file:///home/ann/My%20ledgers/%231/ledger.sqlite3"});
  EXPECT_EQ(manager.shown[0].second, "");
  connection.unregisterObject("/org/freedesktop/FileManager1");
  connection.unregisterService("org.freedesktop.FileManager1");
}

}  // namespace
}  // namespace pendrel
