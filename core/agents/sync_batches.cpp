// Sync: opening, ending and finishing the write batches of one import.
#include "core/agents/sync_batches.h"

#include "core/agents/sync.h"
#include "core/engine/ledger/settings.h"

namespace pendrel::Sync {

Batches::Batches(Database& db, std::chrono::milliseconds span)
    : db_(db), span_(span), joined_(db.inTransaction()), interrupted_(Store::setting(db, interruptedKey).has_value()) {}

Database& Batches::open() {
  if (!opened_) {
    db_.beginImmediate();
    opened_ = Clock::now();
  }
  return db_;
}

std::optional<Batches::Clock::time_point> Batches::deadline() const {
  if (!opened_ || joined_) return std::nullopt;
  return *opened_ + span_;
}

void Batches::endIfDue() {
  const auto due = deadline();
  if (!due || Clock::now() < *due) return;
  // Should a later batch fail, the next import must still clean up after this one.
  if (!markerSet_) Store::setSetting(db_, interruptedKey, "1");
  markerSet_ = true;
  db_.script("COMMIT");
  opened_.reset();
}

void Batches::finish(bool upgrade) {
  const bool marked = interrupted_ || markerSet_;
  const bool cleanUp = wroteEntries_ || marked;
  if (cleanUp || upgrade) open();
  if (cleanUp) dropReplicas(db_);
  if (marked) db_.execute("DELETE FROM settings WHERE key = ?", {interruptedKey});
  if (upgrade) Store::setSetting(db_, "importer_version", std::to_string(importerVersion));
  if (opened_ && !joined_) db_.script("COMMIT");
  opened_.reset();
}

}  // namespace pendrel::Sync
