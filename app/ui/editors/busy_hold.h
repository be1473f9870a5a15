// Holding a sheet's save while the ledger model is busy.
#pragma once

namespace pendrel {

class CompactSheet;
class LedgerModel;
class SheetFrame;

// Keeps the sheet's save held while the model runs an operation, following
// it live: the model would drop a save then without a word.
void holdSaveWhileBusy(CompactSheet& sheet, LedgerModel& model);
void holdSaveWhileBusy(SheetFrame& sheet, LedgerModel& model);

}  // namespace pendrel
