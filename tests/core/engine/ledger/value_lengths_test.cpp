// Value lengths: every kind of stored value measured as SQLite's byte length gives it, through an alias, and without reading the value.
#include "core/engine/ledger/value_lengths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

class ValueLengthsTest : public ::testing::Test {
 protected:
  test::TempFolder folder;
};

TEST_F(ValueLengthsTest, EveryKindMeasuresAsItsBytes) {
  Database db(folder / "values.sqlite3");
  // Texts of one and of several bytes a character, one past a page into
  // overflow pages, an empty one, blobs, numbers and NULL.
  db.script(
      "CREATE TABLE t (n INTEGER PRIMARY KEY, v);"
      "INSERT INTO t (v) VALUES ('plain'), ('\u00e9t\u00e9 \u6771\u4eac'), (printf('%.*c', 70000, 'x')), (''),"
      " (x'00ff00'), (zeroblob(9000)), (x''), (12345), (-2.5), (NULL);"
      "CREATE TABLE other (k INTEGER PRIMARY KEY, v); INSERT INTO other VALUES (1, 'elsewhere');");
  const ValueLengths lengths(db);
  const auto measured = db.query("SELECT n, " + ValueLengths::sql("t", "v") +
                                 ", length(CAST(v AS BLOB)) FROM t ORDER BY n");
  ASSERT_EQ(measured.size(), 10U);
  for (const Row& row : measured) EXPECT_EQ(row[1], row[2]) << "row " << *row[0].intValue();
  // Rows are found by the alias's rowid, in a join too, with handles of two tables open at once.
  const auto joined =
      db.query("SELECT " + ValueLengths::sql("t", "v", "a") + ", " + ValueLengths::sql("other", "v", "b") +
               " FROM t AS a JOIN other AS b ON b.k = 1 WHERE a.n IN (1, 3) ORDER BY a.n");
  ASSERT_EQ(joined.size(), 2U);
  EXPECT_EQ(joined[0][0], SQLValue(5));
  EXPECT_EQ(joined[1][0], SQLValue(70000));
  EXPECT_EQ(joined[1][1], SQLValue(9));
}

TEST_F(ValueLengthsTest, AValueIsMeasuredWithoutBeingRead) {
  const std::string path = folder / "broken.sqlite3";
  {
    Database db(path);
    db.script("PRAGMA page_size = 4096; CREATE TABLE t (v); INSERT INTO t VALUES (printf('%.*c', 200000, 'y'));");
  }
  // Page 1 holds the schema, page 2 the row with its header; every page
  // after them belongs to the value and is zeroed, which ends its chain of
  // overflow pages too early for it to be read.
  const auto size = std::filesystem::file_size(path);
  {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(2 * 4096);
    file << std::string(size - 2 * 4096, '\0');
  }
  Database db(path);
  EXPECT_THROW(db.query("SELECT length(CAST(v AS BLOB)) FROM t"), SQLiteError);
  const ValueLengths lengths(db);
  EXPECT_EQ(db.first("SELECT " + ValueLengths::sql("t", "v") + " FROM t")->values.at(0), SQLValue(200000));
}

TEST_F(ValueLengthsTest, TheFunctionLastsAsLongAsItsOwner) {
  Database db(folder / "scope.sqlite3");
  db.script("CREATE TABLE t (v); INSERT INTO t VALUES ('abc');");
  const std::string sql = "SELECT " + ValueLengths::sql("t", "v") + " FROM t";
  db.script("BEGIN");
  {
    const ValueLengths lengths(db);
    EXPECT_EQ(db.first(sql)->values.at(0), SQLValue(3));
  }
  // Its handles closed with it: nothing keeps the transaction from ending, and the function is gone.
  EXPECT_NO_THROW(db.script("COMMIT"));
  EXPECT_FALSE(db.inTransaction());
  EXPECT_THROW(db.query(sql), SQLiteError);
}

}  // namespace
}  // namespace pendrel
