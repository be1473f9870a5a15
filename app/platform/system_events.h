// SystemEvents: machine sleep, session lock and activity, the screen saver and rule changes, heard on D-Bus.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace pendrel {

// Listens from creation on: logind's PrepareForSleep on the system bus, the
// login session's LockedHint and Active properties (the session of
// XDG_SESSION_ID, else logind's "auto"), the screen saver's ActiveChanged
// (freedesktop and GNOME) and the core's RulesChanged and DiaryChanged on the session bus.
// A bus that cannot be reached, or a service that is not there, is silent.
// No sleep inhibitor is taken: the machine sleeps when it wants to.
class SystemEvents : public QObject {
  Q_OBJECT

 public:
  // On the machine's system and session buses.
  explicit SystemEvents(QObject* parent = nullptr);
  SystemEvents(QDBusConnection system, QDBusConnection session, QObject* parent = nullptr);

 signals:
  // One of the event names of Suspensions: sleep and wake, locked and
  // unlocked, inactive and active, screen saver on and off.
  void event(const QString& name);
  // Another process changed the tracking rules.
  void rulesChanged();
  // A process wrote to the diary: an entry, a retrospective or a scheduled run's outcome.
  void diaryChanged();

 private slots:
  void prepareForSleep(bool starting);
  void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
  void screenSaverChanged(bool active);
  void rulesChangedSignal();
  void diaryChangedSignal();

 private:
  void findSession(const QStringList& ids);
  void sessionFound(const QString& path);
  void readSessionProperty(const QString& name);
  void sessionProperty(const QString& name, bool value);

  QDBusConnection system_;
  QDBusConnection session_;
  QString sessionPath_;
};

}  // namespace pendrel
