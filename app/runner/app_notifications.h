// AppNotifications: the app's in-process broadcasts from the ledger model to its listeners.
#pragma once

#include <QObject>

#include <map>
#include <string>

namespace pendrel {

// One object for the whole process. Signals are emitted on the GUI thread and
// connected listeners of that thread run before the emitter goes on.
class AppNotifications : public QObject {
  Q_OBJECT

 public:
  static AppNotifications& instance();

 signals:
  // The shown projects (names and clients, in order) changed; the recorder
  // reads its tracking configuration again.
  void projectsChanged();
  // Codex thread title to project name, as of the snapshot just shown.
  void codexThreadsChanged(const std::map<std::string, std::string>& threads);

 private:
  AppNotifications() = default;
};

}  // namespace pendrel
