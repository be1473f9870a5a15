// SystemEvents: the logind, screen-saver and notification signals turned into the recorder's event names.
#include "app/platform/system_events.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <cstdlib>

#include "app/recorder/core/suspensions.h"
#include "core/platform/notify.h"

namespace pendrel {
namespace {

const QString login = "org.freedesktop.login1";
const QString manager = "org.freedesktop.login1.Manager";
const QString sessionInterface = "org.freedesktop.login1.Session";
const QString properties = "org.freedesktop.DBus.Properties";

QString text(std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

}  // namespace

SystemEvents::SystemEvents(QObject* parent)
    : SystemEvents(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), parent) {}

SystemEvents::SystemEvents(QDBusConnection system, QDBusConnection session, QObject* parent)
    : QObject(parent), system_(std::move(system)), session_(std::move(session)) {
  system_.connect(login, "/org/freedesktop/login1", manager, "PrepareForSleep", this, SLOT(prepareForSleep(bool)));
  // GNOME's screen saver answers on both names; either one's change is the same pair.
  session_.connect("org.freedesktop.ScreenSaver", QString(), "org.freedesktop.ScreenSaver", "ActiveChanged", this,
                   SLOT(screenSaverChanged(bool)));
  session_.connect("org.gnome.ScreenSaver", QString(), "org.gnome.ScreenSaver", "ActiveChanged", this,
                   SLOT(screenSaverChanged(bool)));
  // Any process of the user may send it: the core's command line and MCP server.
  session_.connect(QString(), text(Notify::objectPath), text(Notify::interface),
                   text(Notify::member(Notify::Notification::rulesChanged)), this, SLOT(rulesChangedSignal()));
  session_.connect(QString(), text(Notify::objectPath), text(Notify::interface),
                   text(Notify::member(Notify::Notification::diaryChanged)), this, SLOT(diaryChangedSignal()));
  QStringList ids;
  if (const char* id = std::getenv("XDG_SESSION_ID"); id && *id) ids << QString::fromUtf8(id);
  ids << "auto";
  if (system_.isConnected()) findSession(ids);
}

void SystemEvents::findSession(const QStringList& ids) {
  if (ids.isEmpty()) return;
  const QDBusMessage call = QDBusMessage::createMethodCall(login, "/org/freedesktop/login1", manager, "GetSession")
                                << ids.front();
  auto* watcher = new QDBusPendingCallWatcher(system_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, rest = ids.mid(1)] {
    watcher->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
    if (reply.isError()) {
      findSession(rest);
    } else {
      sessionFound(reply.value().path());
    }
  });
}

void SystemEvents::sessionFound(const QString& path) {
  sessionPath_ = path;
  system_.connect(login, sessionPath_, properties, "PropertiesChanged", this,
                  SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
}

void SystemEvents::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                            const QStringList& invalidated) {
  if (interface != sessionInterface) return;
  for (const QString& name : {QStringLiteral("LockedHint"), QStringLiteral("Active")}) {
    if (const auto found = changed.find(name); found != changed.end()) {
      sessionProperty(name, found->toBool());
    } else if (invalidated.contains(name)) {
      readSessionProperty(name);
    }
  }
}

// A property sent without its value is asked for.
void SystemEvents::readSessionProperty(const QString& name) {
  const QDBusMessage call =
      QDBusMessage::createMethodCall(login, sessionPath_, properties, "Get") << sessionInterface << name;
  auto* watcher = new QDBusPendingCallWatcher(system_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, name] {
    watcher->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *watcher;
    if (!reply.isError()) sessionProperty(name, reply.value().variant().toBool());
  });
}

void SystemEvents::sessionProperty(const QString& name, bool value) {
  if (name == "LockedHint") {
    emit event(text(value ? Suspensions::locked : Suspensions::unlocked));
  } else {
    emit event(text(value ? Suspensions::active : Suspensions::inactive));
  }
}

void SystemEvents::prepareForSleep(bool starting) {
  emit event(text(starting ? Suspensions::sleep : Suspensions::wake));
}

void SystemEvents::screenSaverChanged(bool active) {
  emit event(text(active ? Suspensions::screenSaverOn : Suspensions::screenSaverOff));
}

void SystemEvents::rulesChangedSignal() { emit rulesChanged(); }

void SystemEvents::diaryChangedSignal() { emit diaryChanged(); }

}  // namespace pendrel
