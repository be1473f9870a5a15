// DiaryStore: functions over the diary's ledger tables, on the caller's connection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/diary/diary_clock.h"
#include "core/diary/diary_content.h"
#include "core/diary/diary_entry.h"
#include "core/diary/diary_routine.h"
#include "core/diary/diary_window.h"
#include "core/engine/base/day.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "core/platform/uuid.h"

// Every function runs on the caller's connection and inside the caller's
// transaction, if any, and holds no state; none posts a change notification.
// Instants, `now` among them, are Unix milliseconds. Failures are
// EngineError with the messages users read; SQLite failures pass through.
// Stored JSON that does not decode fails the reading call with
// EngineError::invalid naming the column, and changes nothing.
namespace pendrel::DiaryStore {

// --- Clock ------------------------------------------------------------------

// "diary_timezone" (else the ledger's zone) and "diary_cutoff" (else
// "05:00"). The cutoff is read before the zone, so with both broken the
// cutoff's message wins.
DiaryClock clock(Database& db);
// Writes both settings; stored windows keep their bounds.
void saveClock(Database& db, const DiaryClock& clock);

// --- Routines ---------------------------------------------------------------

// The project's routine from its profile, or nothing without one.
std::optional<DiaryRoutine> routine(Database& db, std::string_view project);
// Inserts the routine, or replaces an existing row's profile; the row keeps
// the id column of its first save.
void saveRoutine(Database& db, std::string_view project, const DiaryRoutine& routine);
// The project whose routine row has this id; else EngineError::notFound
// "This Diary routine could not be found. Check its setup in Quillfen.".
std::string project(Database& db, const UUID& routine);

// --- Entries ----------------------------------------------------------------

// What the due rule hands an agent: the workday, its window (the stored one
// of a draft), the evidence cutoff of this write and the stored draft.
struct Work {
  Day day;
  DiaryWindow window;
  std::int64_t through = 0;
  std::optional<DiaryEntry> draft;
};

// With a day: that workday once its window has begun, whatever the weekday,
// the first day or a stored entry, with the evidence up to now or the end.
// Without: the oldest due weekday from the older of the routine's first day
// and the project's oldest entry up to the workday that ends today. A day is
// due once its window has ended and its run minute (on its end day) has
// passed; a run minute before the end allows one early draft.
std::optional<Work> work(Database& db, std::string_view project, const DiaryRoutine& routine,
                         const std::optional<Day>& day, std::int64_t now);
// The workday of now, or the one before while now is within four hours of
// its start.
Day latestDay(Database& db, std::int64_t now);
// Stores an agent's entry for the work it was given: validates the content,
// requires window start < through <= work.through, and the draft's revision
// (0 without a draft) with a cutoff not before the draft's. An identical
// resubmission stores nothing and returns false, before the revision check.
// The stored window and the person's edits stay as they are.
bool submit(Database& db, std::string_view project, const Work& work, std::int64_t through, std::int64_t revision,
            const DiaryContent& content);
// Replaces the entry's edits map; content, revision and cutoff stay. An
// entry that no longer exists fails with EngineError::notFound entryGone.
extern const std::string_view entryGone;
void saveEdits(Database& db, const DiaryEntry& entry, const DiaryEdits& edits);

std::optional<DiaryEntry> entry(Database& db, std::string_view project, std::string_view day);
// Newest day first, then projects by name in SQLite's ASCII case-insensitive
// order, ties by exact name. Projects missing from the projects table are left out.
std::vector<DiaryEntry> entries(Database& db, std::string_view from, std::string_view through);
// Every stored workday text, newest first.
std::vector<std::string> days(Database& db);

// --- One-time renaming --------------------------------------------------------

// Runs renameLateWorkdays once per ledger: skipped when the setting
// "diary_late_workdays_renamed" exists, which is written ("1") only after the
// renaming succeeded. Its errors are thrown, so a failed renaming fails the open.
void renameLateWorkdaysOnce(Database& db);
// Whether renameLateWorkdaysOnce has anything to do: the setting is missing.
bool lateWorkdaysRenameNeeded(Database& db);
// The two as a step of Schema::open.
inline constexpr Schema::OpenStep lateWorkdaysRenameStep{lateWorkdaysRenameNeeded, renameLateWorkdaysOnce};

// Entries of workdays that a cutoff at 12:00 or later once named by their start
// day move to the end day, the name such workdays carry now: an entry whose
// window starts on its own work_date at 12:00 or later local time moves to the
// next day, unless the project already has an entry there. The moves run
// newest first, in one immediate transaction; unreadable rows are skipped.
void renameLateWorkdays(Database& db);

}  // namespace pendrel::DiaryStore
