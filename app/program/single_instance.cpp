// SingleInstance: claiming the session's bus name, and the activation call between two launches.
#include "app/program/single_instance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <utility>

namespace pendrel {

namespace {

const char* const applicationInterface = "org.freedesktop.Application";
// The owner answers from its event loop; a hung owner is not waited for longer.
constexpr int activationTimeout = 5000;
// The bus itself answers at once; the start of the first window does not wait longer for it.
constexpr int claimTimeout = 1000;

}  // namespace

SingleInstance::SingleInstance(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {}

SingleInstance::~SingleInstance() {
  if (claim_ != Claim::owned) return;
  bus_.unregisterObject(objectPath);
  bus_.unregisterService(serviceName);
}

SingleInstance::Claim SingleInstance::claim() {
  if (claim_) return *claim_;
  QDBusConnectionInterface* names = bus_.isConnected() ? bus_.interface() : nullptr;
  if (!names) return *(claim_ = Claim::noBus);
  // The object first, so that an activation that comes right after the name is answered.
  if (!bus_.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots)) {
    return *(claim_ = Claim::noBus);
  }
  // RequestName as the bus daemon defines it: no queueing, no replacement.
  QDBusMessage request = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                        "org.freedesktop.DBus", "RequestName");
  request << QString::fromLatin1(serviceName) << uint(0x4);
  QDBusPendingReply<uint> reply = bus_.asyncCall(request, claimTimeout);
  reply.waitForFinished();
  // 1: the primary owner now; 4: already so; 3: another process owns it.
  if (reply.isValid() && (reply.value() == 1 || reply.value() == 4)) return *(claim_ = Claim::owned);
  bus_.unregisterObject(objectPath);
  if (reply.isValid() && reply.value() == 3) return *(claim_ = Claim::elsewhere);
  return *(claim_ = Claim::noBus);
}

bool SingleInstance::activateOwner() {
  QDBusMessage activate = QDBusMessage::createMethodCall(serviceName, objectPath, applicationInterface, "Activate");
  activate << QVariantMap();
  return bus_.call(activate, QDBus::Block, activationTimeout).type() == QDBusMessage::ReplyMessage;
}

void SingleInstance::Activate(const QVariantMap&) { emit activated(); }

}  // namespace pendrel
