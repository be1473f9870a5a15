// DiaryStore: functions over the diary's ledger tables, on the caller's connection.
#pragma once

#include "core/engine/ledger/database.h"

namespace pendrel::DiaryStore {

// Runs renameLateWorkdays once per ledger: skipped when the setting
// "diary_late_workdays_renamed" exists, which is written ("1") only after the
// renaming succeeded. Its errors are thrown, so a failed renaming fails the open.
void renameLateWorkdaysOnce(Database& db);

// Entries of workdays that a cutoff at 12:00 or later once named by their start
// day move to the end day, the name such workdays carry now: an entry whose
// window starts on its own work_date at 12:00 or later local time moves to the
// next day, unless the project already has an entry there. The moves run
// newest first, in one immediate transaction; unreadable rows are skipped.
void renameLateWorkdays(Database& db);

}  // namespace pendrel::DiaryStore
