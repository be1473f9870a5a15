// The row feed: rows handed to one statement as it runs, stored as bound values are, and a source's error passed back.
#include "core/engine/ledger/row_feed.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tests/core/engine/ledger_files.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// Rows of (key, value) cells, then a failure when one is given.
class ListedRows : public RowSource {
 public:
  explicit ListedRows(std::vector<std::vector<SQLValueView>> rows, bool failAtEnd = false)
      : rows_(std::move(rows)), failAtEnd_(failAtEnd) {}

  bool next() override {
    if (++at_ < rows_.size()) return true;
    if (failAtEnd_) throw std::out_of_range("the source ran dry");
    return false;
  }
  const SQLValueView& cell(std::size_t column) const override { return rows_[at_][column]; }

 private:
  std::vector<std::vector<SQLValueView>> rows_;
  bool failAtEnd_;
  std::size_t at_ = static_cast<std::size_t>(-1);
};

SQLValueView text(std::string_view bytes) { return {SQLValue::Kind::text, 0, 0, bytes}; }
SQLValueView integer(std::int64_t number) { return {SQLValue::Kind::integer, number, 0, {}}; }

class RowFeedTest : public ::testing::Test {
 protected:
  RowFeedTest() : db(folder / "feed.sqlite3") {
    db.script("CREATE TABLE t (k INTEGER PRIMARY KEY, v, n NOT NULL DEFAULT 0)");
    RowFeed::install(db, "rows", {"k", "v"});
  }

  test::TempFolder folder;
  Database db;
};

// Every kind stored as the same value bound would be: a text up to a first
// NUL, an empty blob still a blob.
TEST_F(RowFeedTest, StoresEachRowAsABoundValueWouldBe) {
  const std::string nul("nul\0inside", 10);
  const std::string blob("\x01\x00\x02", 3);
  PreparedStatement insert(db, "INSERT INTO t (k, v) SELECT k, v FROM rows(?)");
  ListedRows rows({{integer(1), text("plain")},
                   {integer(2), text(nul)},
                   {integer(3), {SQLValue::Kind::real, 0, -0.5, {}}},
                   {integer(4), {SQLValue::Kind::blob, 0, 0, blob}},
                   {integer(5), {SQLValue::Kind::blob, 0, 0, {}}},
                   {integer(6), {}}});
  EXPECT_EQ(RowFeed::run(insert, 1, rows), 6);
  PreparedStatement bound(db, "INSERT INTO t (k, v) VALUES (?, ?)");
  const SQLValue values[] = {SQLValue("plain"), SQLValue(nul), SQLValue(-0.5), SQLValue(SQLValue::Blob{1, 0, 2}),
                             SQLValue(SQLValue::Blob{}), SQLValue()};
  for (std::size_t at = 0; at < std::size(values); ++at) {
    bound.bind(1, SQLValue(static_cast<std::int64_t>(at + 11)));
    bound.bind(2, values[at]);
    bound.run();
  }
  EXPECT_EQ(testing::rows(db, "SELECT typeof(v), quote(v) FROM t WHERE k < 10 ORDER BY k"),
            testing::rows(db, "SELECT typeof(v), quote(v) FROM t WHERE k > 10 ORDER BY k"));
  // The same statement runs again over another source, and over none.
  ListedRows more({{integer(7), text("again")}});
  EXPECT_EQ(RowFeed::run(insert, 1, more), 1);
  ListedRows none({});
  EXPECT_EQ(RowFeed::run(insert, 1, none), 0);
}

// The source's own error comes back, not SQLite's word for it, and a
// statement that can fail by a constraint takes back every row it stored.
TEST_F(RowFeedTest, ASourcesErrorComesBackAndItsStatementStoresNothing) {
  PreparedStatement insert(db, "INSERT INTO t (k, v, n) SELECT k, v, 1 FROM rows(?)");
  db.transaction(true, [&] {
    db.execute("INSERT INTO t (k, v) VALUES (0, 'before')");
    ListedRows failing({{integer(1), text("a")}, {integer(2), text("b")}}, true);
    EXPECT_THROW(RowFeed::run(insert, 1, failing), std::out_of_range);
    ListedRows clashing({{integer(3), text("c")}, {integer(0), text("again")}});
    EXPECT_THROW(RowFeed::run(insert, 1, clashing), SQLiteError);
  });
  EXPECT_EQ(db.query("SELECT k, v FROM t ORDER BY k").size(), 1u);
  // Without its source the table has no rows; a query cannot read it unbound.
  EXPECT_EQ(PreparedStatement(db, "INSERT INTO t (k, v) SELECT k, v FROM rows(?)").run(), 0);
  EXPECT_THROW(db.query("SELECT * FROM rows"), SQLiteError);
}

}  // namespace
}  // namespace pendrel
