// EntryRowRead: the entries rows of a time range as entries, in order, read in pieces on side connections when large.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/engine/ledger/database.h"
#include "core/engine/ledger/entry.h"
#include "core/engine/ledger/entry_rows.h"
#include "core/platform/cores.h"
#include "core/platform/large_pages.h"
#include "core/platform/ordered_pool.h"

namespace pendrel {

// The entries rows with `at` in [since, until), by `at` and then rowid. A
// large read is cut into pieces of about equal size. While `db` holds a read
// transaction that other connections read alike (Database::fileReadAlike),
// read-only side connections plan the pieces and read them on worker threads
// from the start, each straight into its place in the one list of entries,
// while the caller does other work on `db`; otherwise `db` plans and reads
// them when the entries are asked for. Where a side connection fails to read
// (a writer waiting to commit bars new readers), `db` reads instead, and its
// errors are thrown.
class EntryRowRead {
 public:
  // A list read beside keeps room for `room` entries after the rows, which
  // the caller adds: a year's list is hundreds of megabytes, too large to
  // copy; a list `db` reads alone is small and keeps none. The pieces are
  // read by at most `cores` - 1 side connections (at least one).
  EntryRowRead(Database& db, std::int64_t since, std::int64_t until, std::size_t room = 0,
               unsigned cores = Cores::usable());
  ~EntryRowRead();
  EntryRowRead(const EntryRowRead&) = delete;
  EntryRowRead& operator=(const EntryRowRead&) = delete;

  // The rows in the range, known once the plan is made: a read beside gives
  // it before it makes the list and starts reading.
  std::size_t count();
  // The side connections that read pieces; 0 when `db` reads alone.
  unsigned sides();
  // Every row's entry in order, in a list with the room kept (see above). Call once.
  std::vector<Entry> entries();

  // Reads of fewer rows than this are not cut.
  static constexpr std::size_t rowsPerPiece = 4096;

 private:
  struct Piece {
    std::int64_t since;
    std::int64_t until;
    std::size_t rows;
    // The place of its first row in the list.
    std::size_t first;
  };
  // A side connection, and its reading of rows, kept for its next piece.
  struct Side {
    Database db;
    EntryRows rows;
  };

  void planBeside(std::promise<bool>& counted);
  void plan(Database& db);
  void planned();
  void makeSlots(std::size_t room);
  static std::size_t read(Database& db, EntryRows& rows, const Piece& piece, Entry* into);
  std::unique_ptr<Side> side();
  void putBack(std::unique_ptr<Side> side);
  std::size_t readBeside(const Piece& piece);
  std::vector<Entry> readWhole();

  Database& db_;
  const std::int64_t since_;
  const std::int64_t until_;
  const std::size_t room_;
  const unsigned cores_;
  std::vector<Piece> pieces_;
  std::size_t count_ = 0;
  unsigned sides_ = 0;
  // Every reader's texts, so that equal texts of the list are one SharedText
  // whichever piece they were read in: what the caller keys by identity is
  // then decided once per text.
  LockedTextPool texts_;
  EntryRows rows_{&texts_};
  std::string file_;
  std::mutex idleLock_;
  std::vector<std::unique_ptr<Side>> idle_;
  // A default entry in every row's place, which its piece's read fills.
  std::vector<Entry> list_;
  // Faults in the room after the rows; after the list, so that it ends first.
  std::optional<LargePages::Prefault> roomAhead_;
  // Each piece's job gives the rows it read into the list.
  std::optional<OrderedPool<std::size_t>> pool_;
  std::exception_ptr planError_;
  // Whether the planner's count holds; false when its plan failed.
  std::future<bool> counted_;
  // Last, so that it ends before the pool and the connections it sets up go.
  std::jthread planner_;
};

}  // namespace pendrel
