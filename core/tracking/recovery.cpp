// Focus recovery and classification of recorded blocks.
#include "core/tracking/recovery.h"

#include "core/engine/base/error.h"
#include "core/engine/ledger/store.h"

namespace pendrel::Focus {

void closeInterrupted(Database& db) { db.execute("UPDATE focus_blocks SET closed = 1 WHERE closed = 0"); }

void classify(Database& db, const std::string& id, const std::optional<std::string>& project, bool ignored) {
  if (project) Store::project(db, *project);
  if (db.execute("UPDATE focus_blocks SET project = ?, ignored = ? WHERE id = ? AND closed = 1",
                 {project, ignored, id}) == 0) {
    throw EngineError::conflict("This activity is still being recorded or no longer exists");
  }
  db.execute("DELETE FROM focus_matches WHERE block_id = ?", {id});
}

}  // namespace pendrel::Focus
