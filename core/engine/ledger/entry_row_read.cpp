// EntryRowRead: the index pass that cuts a read into pieces, and the side connections that plan and read them.
#include "core/engine/ledger/entry_row_read.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "core/platform/large_pages.h"

namespace pendrel {
namespace {

constexpr std::string_view selectRows = "SELECT * FROM entries WHERE at >= ? AND at < ? ORDER BY at, rowid";

// Each side connection holds its own schema and page cache; past this many
// the pieces come faster than the caller takes them.
constexpr unsigned mostSides = 8;

// A side connection that finds the file locked gives up at once: the
// writer holding the lock waits for `db`'s read to end, so waiting could
// only stall both.
constexpr double sideTimeout = 0;

// A side connection reads its pieces' pages once each, in order: a cache of
// the few pages on the way down the trees serves it as well as a large one.
// Every page a cache holds is a fresh block of the heap (a page fault per
// 4 KiB on first touch), and each side has a cache of its own.
constexpr const char* sideCache = "PRAGMA cache_size = -128";

// One thread is left to the caller, which takes the pieces.
unsigned sidesFor(unsigned cores, std::size_t pieces) {
  return std::min<unsigned>({cores > 1 ? cores - 1 : 1, mostSides, static_cast<unsigned>(pieces)});
}

}  // namespace

EntryRowRead::EntryRowRead(Database& db, std::int64_t since, std::int64_t until, std::size_t room, unsigned cores)
    : db_(db), since_(since), until_(until), room_(room), cores_(cores) {
  // A walk of one piece's worth of the index spares a small read the
  // threads and side connections.
  const bool pieces = db_.first("SELECT 1 FROM entries WHERE at >= ? AND at < ? ORDER BY at LIMIT 1 OFFSET ?",
                                {since_, until_, static_cast<std::int64_t>(rowsPerPiece)})
                          .has_value();
  const auto file = pieces ? db_.fileReadAlike() : std::nullopt;
  if (file) {
    file_ = *file;
    std::promise<bool> counted;
    counted_ = counted.get_future();
    planner_ = std::jthread([this, counted = std::move(counted)]() mutable { planBeside(counted); });
  } else {
    plan(db_);
  }
}

EntryRowRead::~EntryRowRead() = default;

// On the planner thread: the plan on a side connection, then the list and
// the sides that read the pieces into it, when there is more than one. The
// list already holds every piece, so all may be read ahead of the caller.
void EntryRowRead::planBeside(std::promise<bool>& counted) {
  bool told = false;
  try {
    std::unique_ptr<Side> planner = side();
    plan(planner->db);
    counted.set_value(told = true);
    putBack(std::move(planner));
    if (pieces_.size() < 2) return;
    makeSlots(room_);
    std::vector<std::uint64_t> costs;
    for (const Piece& piece : pieces_) costs.push_back(std::max<std::size_t>(piece.rows, 1));
    const std::uint64_t all = std::accumulate(costs.begin(), costs.end(), std::uint64_t{0});
    sides_ = sidesFor(cores_, pieces_.size());
    pool_.emplace(
        pieces_.size(), sides_, all,
        [this](std::size_t index, const std::atomic<bool>& stop) {
          return stop ? std::size_t{0} : readBeside(pieces_[index]);
        },
        std::move(costs));
  } catch (...) {
    planError_ = std::current_exception();
    if (!told) counted.set_value(false);
  }
}

// One pass over the index of times counts the rows and cuts them into pieces
// of about rowsPerPiece. A cut falls only where the time changes, so the
// pieces are ranges of times that follow one another and together read
// exactly the rows of the range, in order.
void EntryRowRead::plan(Database& db) {
  pieces_.clear();
  std::int64_t from = since_;
  std::size_t first = 0;
  std::size_t row = 0;
  std::optional<std::int64_t> previous;
  db.forEachInPlace("SELECT at FROM entries WHERE at >= ? AND at < ? ORDER BY at", {since_, until_},
                    [&](const SQLCursor& cursor) {
                      const std::int64_t at = cursor.intValue(0).value_or(0);
                      if (row - first >= rowsPerPiece && previous && at != *previous && at > from) {
                        pieces_.push_back({from, at, row - first, first});
                        from = at;
                        first = row;
                      }
                      previous = at;
                      ++row;
                    });
  pieces_.push_back({from, until_, row - first, first});
  count_ = row;
}

// Waits for the planner; where its side connection failed, `db` plans.
void EntryRowRead::planned() {
  if (!planner_.joinable()) return;
  planner_.join();
  if (!planError_) return;
  try {
    std::rethrow_exception(std::exchange(planError_, nullptr));
  } catch (const SQLiteError&) {
    pool_.reset();
    sides_ = 0;
    plan(db_);
  }
}

std::size_t EntryRowRead::count() {
  // The planner's word can be taken once (get() leaves the future invalid): later calls find the count through
  // planned(), which returns at once when the planner has ended.
  if (counted_.valid() && counted_.get()) return count_;
  planned();
  return count_;
}

unsigned EntryRowRead::sides() {
  planned();
  return sides_;
}

void EntryRowRead::makeSlots(std::size_t room) {
  std::vector<Entry> list;
  LargePages::reserve(list, count_ + room);
  {
    // The kernel clears the pages of the rows' places meanwhile.
    const LargePages::Prefault prefault(list.data(), count_ * sizeof(Entry));
    list.resize(count_);
  }
  // And those of the room while the rows are read, before the caller fills it.
  roomAhead_.emplace(list.data() + count_, room * sizeof(Entry));
  list_ = std::move(list);
}

// Fills the piece's places from `into` on, and gives the rows the range
// holds now; none past the piece's places are written.
std::size_t EntryRowRead::read(Database& db, EntryRows& rows, const Piece& piece, Entry* into) {
  std::size_t read = 0;
  db.forEachInPlace(selectRows, {piece.since, piece.until}, [&](const SQLCursor& cursor) {
    if (read < piece.rows) rows.read(into[read], cursor);
    ++read;
  });
  return read;
}

std::unique_ptr<EntryRowRead::Side> EntryRowRead::side() {
  {
    const std::lock_guard guard(idleLock_);
    if (!idle_.empty()) {
      std::unique_ptr<Side> side = std::move(idle_.back());
      idle_.pop_back();
      return side;
    }
  }
  auto made = std::make_unique<Side>(Side{Database::readOnly(file_, sideTimeout), EntryRows(&texts_)});
  made->db.script(sideCache);
  return made;
}

void EntryRowRead::putBack(std::unique_ptr<Side> side) {
  const std::lock_guard guard(idleLock_);
  idle_.push_back(std::move(side));
}

std::size_t EntryRowRead::readBeside(const Piece& piece) {
  std::unique_ptr<Side> reader = side();
  const std::size_t read = EntryRowRead::read(reader->db, reader->rows, piece, list_.data() + piece.first);
  putBack(std::move(reader));
  return read;
}

// One statement over the whole range into a list of its own: for a ledger
// that changed between the plan and the read, which only a read outside a
// transaction sees.
std::vector<Entry> EntryRowRead::readWhole() {
  std::vector<Entry> list;
  list.reserve(count_ + room_);
  EntryRows rows(&texts_);
  db_.forEachInPlace(selectRows, {since_, until_}, [&](const SQLCursor& cursor) { rows.read(list.emplace_back(), cursor); });
  return list;
}

std::vector<Entry> EntryRowRead::entries() {
  planned();
  // A read `db` makes alone is small: what the caller adds may move it.
  if (!pool_) makeSlots(0);
  for (const Piece& piece : pieces_) {
    Entry* into = list_.data() + piece.first;
    if (pool_) {
      try {
        if (*pool_->next() == piece.rows) continue;
      } catch (const SQLiteError&) {
      }
      // A side read that failed part way leaves entries behind.
      std::fill_n(into, piece.rows, Entry());
    }
    if (EntryRowRead::read(db_, rows_, piece, into) != piece.rows) return readWhole();
  }
  return std::move(list_);
}

}  // namespace pendrel
