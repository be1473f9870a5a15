// Sync: the write side of one import, in short immediate transactions that each hold whole files.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/engine/ledger/database.h"

namespace pendrel::Sync {

// The setting that says an import committed a batch and has not finished:
// the import that finds it runs the replica clean-up even when it writes nothing.
inline constexpr const char* interruptedKey = "agent_import_interrupted";

// The page cache of an import, in KiB: the entries indexes take keys in no
// order, and a cache smaller than their hot pages makes every insert spill
// and read pages back.
inline constexpr std::int64_t importCacheKiB = 48 << 10;

// The batches of one import. A batch opens at its first write and ends once
// it has been open for its span, so other writers of the ledger never wait
// long. The first batch to end early sets the interrupted marker; the last
// batch runs the replica clean-up and clears it. When the connection had a
// transaction open already, every write joins it and nothing is committed here.
class Batches {
 public:
  using Clock = std::chrono::steady_clock;

  Batches(Database& db, std::chrono::milliseconds span);
  // Gives the connection back its own page cache size, when a write changed it.
  ~Batches();
  Batches(const Batches&) = delete;
  Batches& operator=(const Batches&) = delete;

  // The connection with a batch open, opening one when none is.
  Database& open();
  // An entries row was written, so the clean-up is due at the end.
  void wroteEntry() { wroteEntries_ = true; }
  // When the open batch must end; nothing when none is open.
  std::optional<Clock::time_point> deadline() const;
  // Whether the open batch's span has passed, or would pass with `coming`
  // more writing: a batch must not grow long by one large file.
  bool due(Clock::duration coming = Clock::duration::zero()) const;
  // Ends the open batch when it is due.
  void endIfDue(Clock::duration coming = Clock::duration::zero());
  // Ends the open batch now, before a step that may take long without
  // writing (such as waiting for a locked agent database): other writers of
  // the ledger get in meanwhile.
  void endOpen();
  // The last batch: the clean-up when due, the marker cleared, and for an
  // upgrade the importer version; then committed. The clean-up goes in the
  // open batch unless it could take it past its span, taking for each
  // replica row what writing a row took (`rowTime`); with no such time
  // known, an open batch past half its span is ended first.
  void finish(bool upgrade, Clock::duration rowTime);

 private:
  Database& db_;
  std::chrono::milliseconds span_;
  bool joined_;
  bool interrupted_;
  bool markerSet_ = false;
  bool wroteEntries_ = false;
  std::optional<Clock::time_point> opened_;
  std::optional<Clock::time_point> ended_;
  // The connection's own page cache size, once the first write has set the import's.
  std::optional<std::int64_t> cacheSize_;

  // Sets the import's page cache size before its first write.
  void useImportCache();
  void end();
};

}  // namespace pendrel::Sync
