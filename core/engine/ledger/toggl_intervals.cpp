// Imported Toggl Track time of a range.
#include "core/engine/ledger/toggl_intervals.h"

namespace pendrel::Focus {

std::vector<Row> togglIntervals(Database& db, std::int64_t start, std::int64_t end) {
  return db.query(
      "SELECT 'toggl:' || account || ':' || id AS id, project, max(started_at, ?) AS started_at, "
      "min(ended_at, ?) AS ended_at FROM toggl_time WHERE ended_at > ? AND started_at < ?",
      {start, end, start, end});
}

}  // namespace pendrel::Focus
