// DiaryEditStore: the editors' writes, each in its own immediate transaction.
#include "app/ui/diary/core/diary_edit_store.h"

#include "app/ui/diary/core/diary_ledger.h"
#include "core/diary/diary_retro_store.h"
#include "core/diary/diary_store.h"

namespace pendrel::DiaryEditStore {

void saveEntry(const std::string& database, const DiaryEntry& entry, const DiaryEdits& edits) {
  Database db = DiaryLedger::open(database);
  db.transaction(true, [&] { DiaryStore::saveEdits(db, entry, edits); });
}

void saveRetro(const std::string& database, const DiaryRetro& retro, const DiaryEdits& edits) {
  Database db = DiaryLedger::open(database);
  db.transaction(true, [&] { DiaryRetroStore::saveEdits(db, retro, edits); });
}

}  // namespace pendrel::DiaryEditStore
