// A sheet's save, or a control, held while the model is busy.
#include "app/ui/editors/busy_hold.h"

#include <QWidget>

#include "app/model/ledger_model.h"
#include "app/ui/kit/compact_sheet.h"
#include "app/ui/kit/sheet_frame.h"

namespace pendrel {

namespace {

template <typename Sheet>
void hold(Sheet& sheet, LedgerModel& model) {
  sheet.setSaveHeld(model.busy().has_value());
  QObject::connect(&model, &LedgerModel::busyChanged, &sheet,
                   [&sheet, &model] { sheet.setSaveHeld(model.busy().has_value()); });
}

}  // namespace

void holdSaveWhileBusy(CompactSheet& sheet, LedgerModel& model) { hold(sheet, model); }

void holdSaveWhileBusy(SheetFrame& sheet, LedgerModel& model) { hold(sheet, model); }

void holdWhileBusy(QWidget& widget, LedgerModel& model) {
  widget.setEnabled(!model.busy());
  QObject::connect(&model, &LedgerModel::busyChanged, &widget, [&widget, &model] { widget.setEnabled(!model.busy()); });
}

}  // namespace pendrel
