// Reading one diary_retros row as a DiaryRetro, shared by the retrospective store's files.
#pragma once

#include "core/diary/diary_retro.h"
#include "core/engine/ledger/sql_row.h"

namespace pendrel::DiaryRetroStore {

// Fails with the period message for a bad key, and naming the column for
// content or edits that do not decode.
DiaryRetro retroOf(const Row& row);

}  // namespace pendrel::DiaryRetroStore
