// PendrelLifecycle: owns the process's one recorder and one ledger model, which every window shares.
#pragma once

#include <QObject>

#include "app/model/ledger_model.h"
#include "app/recorder/focus_recorder.h"

namespace pendrel {

// The recorder is made first, then the model; both live until the process ends.
class PendrelLifecycle : public QObject {
  Q_OBJECT

 public:
  explicit PendrelLifecycle(QObject* parent = nullptr);

  FocusRecorder& recorder() { return recorder_; }
  LedgerModel& ledger() { return ledger_; }

 private:
  FocusRecorder recorder_;
  LedgerModel ledger_;
};

}  // namespace pendrel
