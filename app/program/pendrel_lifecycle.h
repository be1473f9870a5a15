// PendrelLifecycle: owns the process's one recorder and one ledger model, and holds the quit until the recorder is done.
#pragma once

#include <QFuture>
#include <QObject>
#include <memory>
#include <optional>

#include "app/model/ledger_model.h"
#include "app/recorder/focus_recorder.h"

namespace pendrel {

class QuitSignals;

// The recorder is made first, then the model; both live until the process
// ends. Qt cannot hold a quit back, so every way of quitting comes here
// instead: the Quit items, the tray's Quit, and the signals SIGTERM, SIGINT
// and SIGHUP once quitOnSignals() has run.
class PendrelLifecycle : public QObject {
  Q_OBJECT

 public:
  explicit PendrelLifecycle(QObject* parent = nullptr);
  ~PendrelLifecycle() override;

  FocusRecorder& recorder() { return recorder_; }
  LedgerModel& ledger() { return ledger_; }

  // The first request waits for the recorder's finish() and then quits the
  // application; a later one gets the same end rather than a finish of its
  // own. There is no time limit.
  QFuture<void> requestQuit();
  // The session manager is about to save: what the recorder holds goes to
  // the ledger, and the application stays, since the logout may be
  // cancelled.
  void commitData();
  // SIGTERM, SIGINT and SIGHUP become quit requests from now on.
  void quitOnSignals();

 private:
  FocusRecorder recorder_;
  LedgerModel ledger_;
  std::optional<QFuture<void>> quitting_;
  std::unique_ptr<QuitSignals> signals_;
};

}  // namespace pendrel
