// DiaryEditStore: saving the person's edits of an entry or a retrospective.
#pragma once

#include <string>

#include "core/diary/diary_entry.h"
#include "core/diary/diary_retro.h"

// Each opens its own connection and writes in one immediate transaction, so
// a failure writes nothing; they block on the ledger, so the editors run them
// off the GUI thread. An entry or retrospective that is gone by then is
// refused with the diary store's message rather than saved nowhere.
namespace pendrel::DiaryEditStore {

// The whole map replaces the entry's stored edits.
void saveEntry(const std::string& database, const DiaryEntry& entry, const DiaryEdits& edits);
void saveRetro(const std::string& database, const DiaryRetro& retro, const DiaryEdits& edits);

}  // namespace pendrel::DiaryEditStore
