// Holding a sheet's save, or any control, while the ledger model is busy.
#pragma once

class QWidget;

namespace pendrel {

class CompactSheet;
class LedgerModel;
class SheetFrame;

// Keeps the sheet's save held while the model runs an operation, following
// it live: the model would drop a save then without a word.
void holdSaveWhileBusy(CompactSheet& sheet, LedgerModel& model);
void holdSaveWhileBusy(SheetFrame& sheet, LedgerModel& model);

// Disables the widget while the model runs an operation, following it live:
// the model would drop what it hands over then without a word.
void holdWhileBusy(QWidget& widget, LedgerModel& model);

}  // namespace pendrel
