// A hand-back button disabled while the model is busy.
#include "app/ui/editors/held_button.h"

#include <QAbstractButton>

#include "app/model/ledger_model.h"

namespace pendrel {

void holdButtonWhileBusy(QAbstractButton& button, LedgerModel& model) {
  button.setEnabled(!model.busy());
  QObject::connect(&model, &LedgerModel::busyChanged, &button,
                   [&button, &model] { button.setEnabled(!model.busy()); });
}

}  // namespace pendrel
