// DiaryStore: the one-time renaming of late-cutoff workdays.
#include "core/diary/diary_store.h"

#include <string>
#include <vector>

#include "core/diary/diary_window.h"
#include "core/engine/base/day.h"
#include "core/engine/base/error.h"
#include "core/engine/ledger/settings.h"
#include "core/engine/base/time_zones.h"
#include "core/engine/base/values.h"

namespace pendrel::DiaryStore {
namespace {

constexpr std::string_view renamedSetting = "diary_late_workdays_renamed";

struct Move {
  std::string project;
  std::string from;
  std::string to;
};

// The move of one stored entry, or nothing when it stays or cannot be read.
std::optional<Move> lateMove(const Row& row) {
  const auto project = row["project"].stringValue();
  const auto workDate = row["work_date"].stringValue();
  const auto windowText = row["window"].stringValue();
  if (!project || !workDate || !windowText) return std::nullopt;
  try {
    const Day day = Day::parse(*workDate);
    const DiaryWindow window = DiaryWindow::fromJSON(JSON::parse(*windowText));
    const DateTime start = TimeZones::calendar(Values::zone(window.timezone)).dateTime(window.start);
    if (Day{start.year, start.month, start.day} != day || start.hour < 12) return std::nullopt;
    return Move{*project, *workDate, day.adding(1).iso()};
  } catch (const EngineError&) {
    // A date, window or zone that cannot be read leaves the entry where it is.
    return std::nullopt;
  }
}

}  // namespace

void renameLateWorkdays(Database& db) {
  std::vector<Move> moves;
  for (const auto& row : db.query("SELECT project, work_date, window FROM diary_entries ORDER BY work_date DESC")) {
    if (auto move = lateMove(row)) moves.push_back(std::move(*move));
  }
  if (moves.empty()) return;
  // Newest first, so a run of consecutive late days moves without collisions.
  db.transaction(true, [&] {
    for (const auto& move : moves) {
      if (db.first("SELECT 1 FROM diary_entries WHERE project = ? AND work_date = ?", {move.project, move.to})) continue;
      db.execute("UPDATE diary_entries SET work_date = ? WHERE project = ? AND work_date = ?",
                 {move.to, move.project, move.from});
    }
  });
}

bool lateWorkdaysRenameNeeded(Database& db) { return !Store::setting(db, renamedSetting); }

void renameLateWorkdaysOnce(Database& db) {
  if (!lateWorkdaysRenameNeeded(db)) return;
  renameLateWorkdays(db);
  Store::setSetting(db, renamedSetting, "1");
}

}  // namespace pendrel::DiaryStore
