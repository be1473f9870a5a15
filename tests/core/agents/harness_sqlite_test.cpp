// H's read-only SQLite helpers: rows with bound values, the table map, refusals, and files left as they were.
#include "core/agents/harness_sqlite.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/platform/files.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;

class HarnessSQLiteTest : public ::testing::Test {
 protected:
  HarnessSQLiteTest() {
    Database(path_).script(R"(
CREATE TABLE sessions (id TEXT, model TEXT, input_tokens INTEGER);
CREATE TABLE "odd ""name""" (a, b);
CREATE TABLE "odd name" (c);
CREATE VIEW totals AS SELECT SUM(input_tokens) FROM sessions;
INSERT INTO sessions VALUES ('s1', 'm1', 5), ('s2', 'm2', 7);
)");
  }

  test::TempFolder folder_;
  const std::string path_ = folder_ / "agent #1?.db";
};

TEST_F(HarnessSQLiteTest, RowsWithBoundValues) {
  const auto rows = H::sqliteRows(path_, "SELECT id, input_tokens FROM sessions WHERE input_tokens > ? ORDER BY id", {5});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["id"], SQLValue("s2"));
  EXPECT_THROW(H::sqliteRows(path_, "SELECT nothing FROM nowhere"), SQLiteError);
}

TEST_F(HarnessSQLiteTest, TableMapTakesTablesOnly) {
  const auto tables = H::sqliteTables(path_);
  const std::map<std::string, std::set<std::string>> expected = {
      {"sessions", {"id", "model", "input_tokens"}},
      // The double quotes are removed from the name before it is looked up.
      {"odd \"name\"", {"c"}},
      {"odd name", {"c"}},
  };
  EXPECT_EQ(tables, expected);
  const std::string empty = folder_ / "empty.db";
  Database(empty).script("CREATE TABLE t (x); DROP TABLE t;");
  EXPECT_TRUE(H::sqliteTables(empty).empty());
}

TEST_F(HarnessSQLiteTest, TheFileIsOnlyRead) {
  const auto before = readRegularFile(path_);
  EXPECT_THROW(H::sqliteRows(path_, "INSERT INTO sessions VALUES ('s3', 'm', 1)"), SQLiteError);
  EXPECT_THROW(H::readSnapshot(path_, [](Database& db) { db.script("DROP TABLE sessions"); }), SQLiteError);
  EXPECT_EQ(readRegularFile(path_), before);
  EXPECT_EQ(H::sqliteRows(path_, "SELECT COUNT(*) FROM sessions")[0][0], SQLValue(2));
}

TEST_F(HarnessSQLiteTest, FilesThatAreNoDatabase) {
  folder_.write("text.db", "this is not a database, only some text in a file that is long enough to hold a header");
  EXPECT_THROW(H::sqliteTables(folder_ / "text.db"), SQLiteError);
  EXPECT_THROW(H::sqliteRows(folder_ / "missing.db", "SELECT 1"), SQLiteError);
  EXPECT_FALSE(fs::exists(folder_ / "missing.db"));
}

}  // namespace
}  // namespace pendrel
