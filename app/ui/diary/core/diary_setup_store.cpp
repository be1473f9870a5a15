// DiarySetupStore: loading a project's diary set-up, checking the sheet's fields, and saving and scheduling them.
#include "app/ui/diary/core/diary_setup_store.h"

#include "app/ui/diary/core/diary_ledger.h"
#include "core/diary/diary_store.h"
#include "core/engine/base/text.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/database.h"

namespace pendrel::DiarySetupStore {

namespace {

std::string yesterday(const DiaryClock& clock, std::int64_t now) { return clock.calendarDay(now).adding(-1).iso(); }

}  // namespace

Loaded load(const std::string& database, const std::string& project, std::int64_t now) {
  Loaded loaded = [&] {
    Database db = DiaryLedger::open(database);
    return Loaded{DiaryStore::clock(db), DiaryStore::routine(db, project), {}, std::nullopt, std::nullopt};
  }();
  if (loaded.saved) {
    loaded.routine = *loaded.saved;
    loaded.installed = DiarySchedule::installed(loaded.saved->id, database);
    loaded.attempt = lastAttempt(database, loaded.saved->id);
  } else {
    loaded.routine.firstDay = yesterday(loaded.clock, now);
  }
  return loaded;
}

std::optional<DiarySchedule::Attempt> lastAttempt(const std::string& database, const UUID& routine) {
  try {
    Database db = Database::readOnly(database);
    return DiarySchedule::lastAttempt(db, routine);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Prepared prepare(const Form& form, bool schedule, std::int64_t now) {
  Prepared prepared{DiaryClock{Values::zone(pythonStripped(form.zone)), DiaryClock::minutes(form.cutoff)}, form.routine,
                    {}};
  prepared.routine.runMinute = form.setTime ? std::optional(DiaryClock::minutes(form.runAt)) : std::nullopt;
  if (!form.saved) prepared.routine.firstDay = yesterday(prepared.clock, now);
  if (!schedule && form.installed) prepared.routine.agent = form.installed->agent;
  prepared.runner = {prepared.routine.agent, form.executable, form.folder};
  if (schedule) DiarySchedule::validate(prepared.runner);
  return prepared;
}

void commit(const std::string& database, const std::string& cli, const std::string& project, const Prepared& prepared,
            bool schedule, const std::optional<DiarySchedule::Runner>& installed) {
  {
    Database db = DiaryLedger::open(database);
    db.transaction(true, [&] {
      DiaryStore::saveClock(db, prepared.clock);
      DiaryStore::saveRoutine(db, project, prepared.routine);
    });
  }
  if (schedule && installed != prepared.runner) {
    DiarySchedule::install(prepared.routine.id, database, cli, prepared.runner);
  }
}

}  // namespace pendrel::DiarySetupStore
