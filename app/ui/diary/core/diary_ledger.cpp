// DiaryLedger: opening the ledger with the diary's open step registered.
#include "app/ui/diary/core/diary_ledger.h"

#include "core/diary/diary_store.h"
#include "core/engine/ledger/schema.h"

namespace pendrel::DiaryLedger {

Database open(const std::string& database) {
  Schema::registerOpenStep(DiaryStore::lateWorkdaysRenameStep);
  return Schema::open(database);
}

}  // namespace pendrel::DiaryLedger
