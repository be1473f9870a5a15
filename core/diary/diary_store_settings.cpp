// DiaryStore: the workday clock's two ledger settings, and the routines table.
#include "core/diary/diary_codec.h"
#include "core/diary/diary_store.h"
#include "core/engine/base/error.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/settings.h"

namespace pendrel::DiaryStore {

DiaryClock clock(Database& db) {
  const std::string zone = Store::setting(db, "diary_timezone").value_or(Store::timezoneName(db));
  const std::int64_t cutoff = DiaryClock::minutes(Store::setting(db, "diary_cutoff", "05:00"));
  return {Values::zone(zone), cutoff};
}

void saveClock(Database& db, const DiaryClock& clock) {
  Store::setSetting(db, "diary_timezone", clock.zone.identifier());
  Store::setSetting(db, "diary_cutoff", DiaryClock::label(clock.cutoff));
}

std::optional<DiaryRoutine> routine(Database& db, std::string_view project) {
  const auto row = db.first("SELECT * FROM diary_routines WHERE project = ?", {project});
  if (!row) return std::nullopt;
  return stored<DiaryRoutine>(*row, "diary_routines.profile");
}

void saveRoutine(Database& db, std::string_view project, const DiaryRoutine& routine) {
  db.execute(
      "INSERT INTO diary_routines (project, id, profile) VALUES (?, ?, ?)\n"
      "ON CONFLICT(project) DO UPDATE SET profile = excluded.profile",
      {project, routine.id.text(), encode(routine)});
}

std::string project(Database& db, const UUID& routine) {
  const auto row = db.first("SELECT project FROM diary_routines WHERE id = ?", {routine.text()});
  if (row) {
    if (auto name = (*row)["project"].stringValue()) return std::move(*name);
  }
  throw EngineError::notFound("This Diary routine could not be found. Check its setup in Quillfen.");
}

}  // namespace pendrel::DiaryStore
