// Sync: opening, ending and finishing the write batches of one import.
#include "core/agents/sync_batches.h"

#include <thread>

#include "core/agents/sync.h"
#include "core/engine/ledger/settings.h"

namespace pendrel::Sync {
namespace {

std::int64_t pragma(Database& db, const std::string& name, std::int64_t fallback) {
  return db.first("PRAGMA " + name)->values.at(0).intValue().value_or(fallback);
}

}  // namespace

Batches::Batches(Database& db, std::chrono::milliseconds span)
    : db_(db), span_(span), joined_(db.inTransaction()), interrupted_(Store::setting(db, interruptedKey).has_value()) {}

Batches::~Batches() {
  if (!cacheSize_) return;
  try {
    db_.script("PRAGMA cache_size = " + std::to_string(*cacheSize_));
  } catch (const SQLiteError&) {
    // A destructor must not throw; the connection then keeps the import's cache, which costs only memory.
  }
}

void Batches::useImportCache() {
  // Only an import that writes changes it: a sync with nothing to write keeps the connection's cache as it is.
  if (cacheSize_) return;
  const std::int64_t cacheSize = pragma(db_, "cache_size", -2000);
  cacheSize_ = cacheSize;
  // A negative size is in KiB, a positive one in pages of 4 KiB; a larger cache the caller chose is kept.
  const std::int64_t own = cacheSize < 0 ? -cacheSize : cacheSize * 4;
  if (own < importCacheKiB) db_.script("PRAGMA cache_size = " + std::to_string(-importCacheKiB));
}

Database& Batches::open() {
  if (!opened_) {
    useImportCache();
    // Another writer waiting for the lock retries at least every
    // `Database::busyRetry`: leave it a few times that after each batch, or
    // it could miss every gap between them and time out.
    if (ended_) std::this_thread::sleep_until(*ended_ + 3 * Database::busyRetry);
    db_.beginImmediate();
    opened_ = Clock::now();
  }
  return db_;
}

std::optional<Batches::Clock::time_point> Batches::deadline() const {
  if (!opened_ || joined_) return std::nullopt;
  return *opened_ + span_;
}

bool Batches::due(Clock::duration coming) const {
  const auto until = deadline();
  return until && Clock::now() + coming >= *until;
}

void Batches::endIfDue(Clock::duration coming) {
  if (due(coming)) end();
}

void Batches::endOpen() {
  if (deadline()) end();
}

void Batches::end() {
  // Should a later batch fail, the next import must still clean up after this one.
  if (!markerSet_) Store::setSetting(db_, interruptedKey, "1");
  markerSet_ = true;
  db_.script("COMMIT");
  opened_.reset();
  ended_ = Clock::now();
}

void Batches::finish(bool upgrade, Clock::duration rowTime) {
  const bool cleanUp = wroteEntries_ || interrupted_ || markerSet_;
  // A clean-up reads each replica row's key about as an insert looks up a row's.
  if (cleanUp && deadline()) {
    endIfDue(rowTime > Clock::duration::zero() ? rowTime * replicaRows(db_) : Clock::duration(span_ / 2));
  }
  const bool marked = interrupted_ || markerSet_;
  if (cleanUp || upgrade) open();
  if (cleanUp) dropReplicas(db_);
  if (marked) db_.execute("DELETE FROM settings WHERE key = ?", {interruptedKey});
  if (upgrade) Store::setSetting(db_, "importer_version", std::to_string(importerVersion));
  if (opened_ && !joined_) db_.script("COMMIT");
  opened_.reset();
}

}  // namespace pendrel::Sync
