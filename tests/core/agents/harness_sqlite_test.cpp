// H's read-only SQLite helpers: rows with bound values, the table map, refusals, companion files, and folders left as they were.
#include "core/agents/harness_sqlite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/agents/agent_database.h"
#include "core/engine/base/error.h"
#include "core/platform/files.h"
#include "tests/core/agents/folder_reads.h"
#include "tests/support/engine_errors.h"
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

TEST_F(HarnessSQLiteTest, SizedColumnsLeaveOutValuesPastTheirLimit) {
  Database(path_).script(
      "CREATE TABLE notes (v); INSERT INTO notes VALUES ('abc'), ('abcd'), ('\u00e9\u00e9'), (X'010203'), "
      "(X'01020304'), (12345), (NULL);");
  std::vector<std::string> seen;
  H::sqliteEach(path_, "SELECT " + H::sizedColumn("notes", "v", 3) + " FROM notes ORDER BY rowid", {}, [&](Row&& row) {
    seen.push_back(row[0].json().pythonText(std::nullopt) + " " + row[1].json().pythonText(std::nullopt));
  });
  // Lengths in bytes, of a text's UTF-8 and of a number's digits.
  EXPECT_EQ(seen, (std::vector<std::string>{"3 \"abc\"", "4 null", "4 null", "3 \"AQID\"", "4 null", "5 null",
                                            "null null"}));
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

// An empty regular file.
void touch(const std::string& path) { std::ofstream{path}; }

const char* sessions = "CREATE TABLE sessions (id TEXT); INSERT INTO sessions VALUES ('s1'), ('s2');";

TEST(AgentDatabase, CompanionsThatAreNoRegularFilesAreRefusedWithoutWaiting) {
  struct Case {
    const char* name;
    // Puts the companion (or the file itself) beside the database at the path.
    std::function<void(const std::string& path)> make;
    const char* message;
  };
  const auto fifo = [](const char* suffix) {
    return [suffix](const std::string& path) { ASSERT_EQ(::mkfifo((path + suffix).c_str(), 0600), 0); };
  };
  const Case cases[] = {
      {"FIFO journal", fifo("-journal"), "agent.db-journal is not a regular file"},
      {"FIFO log", fifo("-wal"), "agent.db-wal is not a regular file"},
      {"FIFO shared memory", fifo("-shm"), "agent.db-shm is not a regular file"},
      {"folder journal", [](const std::string& path) { fs::create_directory(path + "-journal"); },
       "agent.db-journal is not a regular file"},
      {"dangling link as log", [](const std::string& path) { fs::create_symlink(path + "-gone", path + "-wal"); },
       "agent.db-wal is not a regular file"},
      {"FIFO database",
       [](const std::string& path) {
         fs::remove(path);
         ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
       },
       "agent.db is not a regular file"},
      {"log without shared memory", [](const std::string& path) { touch(path + "-wal"); },
       "agent.db has a write-ahead log without its shared-memory file"},
      // A regular companion, also through a link, is no obstacle: these are read.
      {"empty journal", [](const std::string& path) { touch(path + "-journal"); }, ""},
      {"linked journal",
       [](const std::string& path) {
         touch(path + "-old");
         fs::create_symlink(path + "-old", path + "-journal");
       },
       ""},
  };
  for (const Case& c : cases) {
    test::TempFolder folder;
    const std::string path = folder / "agent.db";
    Database(path).script(sessions);
    c.make(path);
    const auto before = test::listing(folder.path());
    std::size_t rows = 0;
    const std::string message = test::withoutWaiting<std::string>(
        [&] { return test::errorMessage([&] { rows = H::sqliteRows(path, "SELECT id FROM sessions").size(); }); },
        folder.path());
    EXPECT_EQ(message, c.message) << c.name;
    EXPECT_EQ(rows, c.message[0] == '\0' ? 2u : 0u) << c.name;
    EXPECT_EQ(test::listing(folder.path()), before) << c.name;
  }
}

TEST(AgentDatabase, ReadingAddsAndRemovesNoFile) {
  test::TempFolder folder;
  // Closed by its agent: the whole content is in the file, no log beside it.
  const std::string closed = folder / "closed.db";
  Database(closed).script(std::string("PRAGMA journal_mode = WAL;") + sessions);
  ASSERT_EQ(test::listing(folder.path()), std::vector<std::string>{"closed.db"});
  EXPECT_EQ(H::opening(closed), H::Opening::unchanging);
  EXPECT_EQ(H::sqliteRows(closed, "SELECT id FROM sessions").size(), 2u);
  EXPECT_EQ(H::sqliteTables(closed).size(), 1u);

  // Open in its agent, with rows only in the log: read through SQLite's locks.
  const std::string open = folder / "open.db";
  Database agent(open);
  agent.script("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;");
  agent.script(sessions);
  EXPECT_EQ(H::opening(open), H::Opening::shared);
  EXPECT_EQ(H::sqliteRows(open, "SELECT id FROM sessions").size(), 2u);

  // An empty file with a log beside it: SQLite would delete the log.
  const std::string empty = folder / "empty.db";
  touch(empty);
  folder.write("empty.db-wal", "a log of an empty file");
  touch(empty + "-shm");
  EXPECT_EQ(H::opening(empty), H::Opening::unchanging);
  EXPECT_TRUE(H::sqliteTables(empty).empty());

  // A database with a rollback journal.
  const std::string plain = folder / "plain.db";
  Database(plain).script(sessions);
  EXPECT_EQ(H::opening(plain), H::Opening::shared);

  EXPECT_EQ(test::listing(folder.path()),
            (std::vector<std::string>{"closed.db", "empty.db", "empty.db-shm", "empty.db-wal", "open.db", "open.db-shm",
                                      "open.db-wal", "plain.db"}));
  // The agent's rows are where they were.
  agent.script("INSERT INTO sessions VALUES ('s3')");
  EXPECT_EQ(H::sqliteRows(open, "SELECT id FROM sessions").size(), 3u);
}

TEST(AgentDatabase, AnUnchangingFileThatChangedIsRefused) {
  test::TempFolder folder;
  const std::string path = folder / "closed.db";
  Database(path).script(std::string("PRAGMA journal_mode = WAL;") + sessions);
  const std::string message = test::errorMessage([&] {
    H::readSnapshot(path, [&](Database& db) {
      db.query("SELECT id FROM sessions");
      fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(1));
    });
  });
  EXPECT_EQ(message, "closed.db changed while it was read");
}

}  // namespace
}  // namespace pendrel
