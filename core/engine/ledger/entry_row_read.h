// EntryRowRead: the entries rows of a time range as entries, in order, read in pieces on side connections when large.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/engine/ledger/database.h"
#include "core/engine/ledger/entry.h"
#include "core/engine/ledger/entry_rows.h"
#include "core/platform/ordered_pool.h"

namespace pendrel {

// The entries rows with `at` in [since, until), by `at` and then rowid. A
// large read is cut into pieces of about equal size. While `db` holds a read
// transaction that other connections read alike (Database::fileReadAlike),
// read-only side connections plan the pieces and read them on worker threads
// from the start, each into a list of its own, while the caller does other
// work on `db`; otherwise `db` plans and reads them as they are taken. Where
// a side connection fails to read (a writer waiting to commit bars new
// readers), `db` reads instead, and its errors are thrown.
class EntryRowRead {
 public:
  EntryRowRead(Database& db, std::int64_t since, std::int64_t until);
  ~EntryRowRead();
  EntryRowRead(const EntryRowRead&) = delete;
  EntryRowRead& operator=(const EntryRowRead&) = delete;

  // The rows in the range.
  std::size_t count();
  // The side connections that read pieces; 0 when `db` reads alone.
  unsigned sides();
  // Hands every row's entry to `take` in order; `take` may move from it.
  // Call once.
  void forEach(const std::function<void(Entry&)>& take);

  // Reads of fewer rows than this are not cut.
  static constexpr std::size_t rowsPerPiece = 4096;

 private:
  struct Piece {
    std::int64_t since;
    std::int64_t until;
    std::size_t rows;
  };
  // A side connection, and its reading of rows, kept for its next piece.
  struct Side {
    Database db;
    EntryRows rows;
  };

  void planBeside();
  void plan(Database& db);
  void planned();
  static std::vector<Entry> read(Database& db, EntryRows& rows, const Piece& piece);
  std::unique_ptr<Side> side();
  void putBack(std::unique_ptr<Side> side);
  std::vector<Entry> readBeside(const Piece& piece);

  Database& db_;
  const std::int64_t since_;
  const std::int64_t until_;
  std::vector<Piece> pieces_;
  std::size_t count_ = 0;
  unsigned sides_ = 0;
  EntryRows rows_;
  std::string file_;
  std::mutex idleLock_;
  std::vector<std::unique_ptr<Side>> idle_;
  std::optional<OrderedPool<std::vector<Entry>>> pool_;
  std::exception_ptr planError_;
  // Last, so that it ends before the pool and the connections it sets up go.
  std::jthread planner_;
};

}  // namespace pendrel
