// DiarySetupStore: what the diary set-up sheet reads from and writes to the ledger and the user's scheduled jobs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/diary/diary_clock.h"
#include "core/diary/diary_routine.h"
#include "core/diary/diary_run.h"
#include "core/diary/diary_schedule.h"

// Each function opens its own connection and closes it before it returns;
// none keeps state. They block on the ledger and on systemctl, so the sheet
// runs them off the GUI thread. Instants are Unix milliseconds.
namespace pendrel::DiarySetupStore {

// What the sheet shows for a project when it opens or switches to it.
struct Loaded {
  DiaryClock clock;
  // The project's stored routine.
  std::optional<DiaryRoutine> saved;
  // The stored routine, else a new one whose first day is yesterday in the clock's zone.
  DiaryRoutine routine;
  // The job installed for the stored routine.
  std::optional<DiarySchedule::Runner> installed;
  std::optional<DiarySchedule::Attempt> attempt;
};

// Opens (creating and migrating) the ledger and reads the clock and the
// project's routine, whose failures are thrown; then the installed job and
// the last attempt, which are only absent when they cannot be read.
Loaded load(const std::string& database, const std::string& project, std::int64_t now);

// The routine's last scheduled run, read on a read-only connection; nothing
// when there is none or it cannot be read.
std::optional<DiarySchedule::Attempt> lastAttempt(const std::string& database, const UUID& routine);

// The sheet's fields a save reads.
struct Form {
  DiaryRoutine routine;
  std::optional<DiaryRoutine> saved;
  std::optional<DiarySchedule::Runner> installed;
  std::string executable;
  std::string folder;
  bool setTime = false;
  std::string runAt;
  std::string cutoff;
  std::string zone;
};

// What a save stores and, when scheduling, installs.
struct Prepared {
  DiaryClock clock;
  DiaryRoutine routine;
  DiarySchedule::Runner runner;
};

// Checks the fields in the order the person reads the messages: the zone
// (trimmed), the cutoff, the run time (only with a time of its own), then,
// when scheduling, the runner's folder and executable. The first save of a
// project starts the diary yesterday; a save that does not schedule keeps an
// installed job's agent. Throws EngineError with the field's message.
Prepared prepare(const Form& form, bool schedule, std::int64_t now);

// Stores the clock and the routine in one immediate transaction, then, when
// scheduling, installs the job unless the installed one runs the same way.
void commit(const std::string& database, const std::string& cli, const std::string& project, const Prepared& prepared,
            bool schedule, const std::optional<DiarySchedule::Runner>& installed);

}  // namespace pendrel::DiarySetupStore
