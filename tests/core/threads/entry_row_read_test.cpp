// The entries rows of a range read in pieces on side connections: the same entries in the same order as one plain read.
#include "core/engine/ledger/entry_row_read.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/engine/ledger/entry_rows.h"
#include "core/engine/ledger/schema.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

constexpr std::int64_t since = 1000;
constexpr std::int64_t until = 9000;

// What the rows below set, and whether the row is kept as stored.
std::string signature(const Entry& entry) {
  return entry.id + "|" + entry.kind + "|" + std::to_string(entry.at) + "|" + entry.provider.value_or("-") + "|" +
         entry.folder.value_or("-") + "|" + std::to_string(entry.millis.value_or(-1)) + "|" +
         entry.session.value_or("-") + "|" + (entry.storedRow ? "stored" : "typed");
}

class EntryRowReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Rows stored out of order of time and of id, in long runs of one time
    // that cross the cuts between pieces, with rows outside the range, one
    // time stored as a real number: far more rows than
    // one piece holds.
    db.script(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) "
        "INSERT INTO entries (id, kind, at, provider, folder, millis, session) "
        "SELECT printf('e%05d', (i * 7919) % 10000), 'usage', 500 + ((i * 7919) % 10000) / 1100 * 1000, "
        "'p' || (i % 3), '/w/' || (i % 5), i, CASE WHEN i % 2 THEN 's' || i END FROM n");
    db.script("INSERT INTO entries (id, kind, at) VALUES ('real', 'usage', 2500.5)");
  }

  // The range read by one statement on one connection.
  std::vector<std::string> plainRead(std::int64_t since = pendrel::since, std::int64_t until = pendrel::until) {
    std::vector<std::string> read;
    EntryRows rows;
    db.forEachInPlace("SELECT * FROM entries WHERE at >= ? AND at < ? ORDER BY at, rowid", {since, until},
                      [&](const SQLCursor& cursor) {
                        Entry entry;
                        rows.read(entry, cursor);
                        read.push_back(signature(entry));
                      });
    return read;
  }

  static std::vector<std::string> signatures(const std::vector<Entry>& list) {
    std::vector<std::string> entries;
    for (const Entry& entry : list) entries.push_back(signature(entry));
    return entries;
  }

  test::TempFolder folder;
  std::string path = folder / "ledger.sqlite3";
  Database db = Schema::open(path);
};

TEST_F(EntryRowReadTest, PiecesReadBesideGiveThePlainReadInOrder) {
  ASSERT_GT(plainRead().size(), 2 * EntryRowRead::rowsPerPiece);
  struct Case {
    std::string name;
    bool inReadTransaction;
    std::int64_t until;
    bool beside;
  };
  // Times run 500, 1500, ... with about 1,100 rows each; up to 3000 is less than a piece.
  for (const Case& c : {Case{"in a read transaction", true, until, true}, Case{"outside one", false, until, false},
                        Case{"fewer rows than a piece", true, 3000, false}}) {
    const std::vector<std::string> expected = plainRead(since, c.until);
    if (c.inReadTransaction) {
      db.script("BEGIN");
      db.query("SELECT count(*) FROM projects");
    }
    constexpr std::size_t room = 100;
    EntryRowRead read(db, since, c.until, room);
    EXPECT_EQ(read.count(), expected.size()) << c.name;
    EXPECT_EQ(read.sides() > 0, c.beside) << c.name;
    const std::vector<Entry> entries = read.entries();
    EXPECT_EQ(signatures(entries), expected) << c.name;
    // The caller's entries go after a large read's rows without moving them.
    if (c.beside) {
      EXPECT_GE(entries.capacity(), entries.size() + room) << c.name;
    }
    if (c.inReadTransaction) db.script("COMMIT");
  }
}

TEST_F(EntryRowReadTest, EqualTextsReadInDifferentPiecesAreOneSharedText) {
  db.script("BEGIN");
  db.query("SELECT count(*) FROM projects");
  // Two sides, whatever this machine has.
  EntryRowRead read(db, since, until, 0, 3);
  ASSERT_EQ(read.sides(), 2u);
  const std::vector<Entry> entries = read.entries();
  db.script("COMMIT");
  // Callers key caches by a text's identity: a text read apart in each piece
  // would be decided once per piece.
  std::map<std::string, std::set<const void*>> identities;
  for (const Entry& entry : entries) {
    for (const SharedText* text : {&entry.provider, &entry.folder}) {
      if (*text) identities[**text].insert(text->identity());
    }
  }
  ASSERT_EQ(identities.size(), 8u);
  for (const auto& [text, seen] : identities) EXPECT_EQ(seen.size(), 1u) << text;
}

TEST_F(EntryRowReadTest, AWriterWaitingToCommitLeavesTheReadToTheCaller) {
  const std::vector<std::string> before = plainRead();
  db.script("BEGIN");
  db.query("SELECT count(*) FROM projects");
  // The writer's commit waits for this read's shared lock, and meanwhile
  // bars every new reader.
  Database writer(path, 10);
  writer.script("BEGIN IMMEDIATE");
  writer.execute("INSERT INTO entries (id, kind, at) VALUES ('late', 'usage', 4000)");
  bool committed = false;
  // Joined however the test ends; the commit waits at most its busy time-out.
  std::jthread committer([&] {
    try {
      writer.script("COMMIT");
      committed = true;
    } catch (const SQLiteError&) {
    }
  });
  Database probe = Database::readOnly(path, 0);
  for (int tries = 0; tries < 500; ++tries) {
    try {
      probe.query("SELECT 1 FROM entries LIMIT 1");
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } catch (const SQLiteError&) {
      break;
    }
  }
  {
    EntryRowRead read(db, since, until);
    // Counted by the caller, as the side connection could not plan.
    EXPECT_EQ(read.count(), before.size());
    EXPECT_EQ(read.sides(), 0u);
    EXPECT_EQ(signatures(read.entries()), before);
  }
  db.script("COMMIT");
  committer.join();
  EXPECT_TRUE(committed);
  EXPECT_EQ(plainRead().size(), before.size() + 1);
}

TEST_F(EntryRowReadTest, AReadLeftUntakenStopsItsSides) {
  db.script("BEGIN");
  db.query("SELECT count(*) FROM projects");
  {
    EntryRowRead read(db, since, until);
    EXPECT_GT(read.count(), 0u);
  }
  {
    // Ended before it was planned.
    EntryRowRead read(db, since, until);
  }
  db.script("COMMIT");
}

}  // namespace
}  // namespace pendrel
