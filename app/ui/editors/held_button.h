// Holding a sheet's other hand-back buttons (Remove, Disconnect) while the ledger model is busy.
#pragma once

class QAbstractButton;

namespace pendrel {

class LedgerModel;

// Disables the button while the model runs an operation, following it live:
// the model would drop what the button hands back then without a word.
void holdButtonWhileBusy(QAbstractButton& button, LedgerModel& model);

}  // namespace pendrel
