// The SQLite layer: values, binding, rows, errors, the statement cache, transactions, holds, read-only opens.
#include "core/engine/ledger/database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using test::TempFolder;

SQLValue::Blob bytes(std::initializer_list<std::uint8_t> list) { return SQLValue::Blob(list); }

// Each row of t as "k|type of v|v", a blob by its length.
std::string tableRows(Database& db) {
  std::string text;
  const std::string sql =
      "SELECT k, typeof(v), CASE typeof(v) WHEN 'text' THEN v ELSE CAST(length(v) AS TEXT) END FROM t ORDER BY k";
  for (const Row& row : db.query(sql)) {
    text += row.values[0].stringValue().value_or("") + "|" + row.values[1].stringValue().value_or("") + "|" +
            row.values[2].stringValue().value_or("") + "\n";
  }
  return text;
}

TEST(SQLValueTest, Accessors) {
  struct Case {
    SQLValue value;
    std::optional<std::int64_t> integer;
    std::optional<std::string> text;
    bool null;
    JSON json;
  };
  const Case cases[] = {
      {SQLValue(42), 42, std::nullopt, false, JSON(42)},
      {SQLValue(2.9), 2, std::nullopt, false, JSON(2.9)},
      {SQLValue(-2.9), -2, std::nullopt, false, JSON(-2.9)},
      {SQLValue(1e300), INT64_MAX, std::nullopt, false, JSON(1e300)},
      {SQLValue("12"), std::nullopt, "12", false, JSON("12")},
      {SQLValue(bytes({0, 1, 2, 255})), std::nullopt, std::nullopt, false, JSON("AAEC/w==")},
      {SQLValue(bytes({'a'})), std::nullopt, std::nullopt, false, JSON("YQ==")},
      {SQLValue(bytes({'a', 'b'})), std::nullopt, std::nullopt, false, JSON("YWI=")},
      {SQLValue(bytes({})), std::nullopt, std::nullopt, false, JSON("")},
      {SQLValue(), std::nullopt, std::nullopt, true, JSON()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.intValue(), c.integer);
    EXPECT_EQ(c.value.stringValue(), c.text);
    EXPECT_EQ(c.value.isNull(), c.null);
    EXPECT_EQ(c.value.json().pythonText(std::nullopt), c.json.pythonText(std::nullopt));
  }
}

TEST(SQLValueTest, EqualityNeverCrossesCases) {
  EXPECT_NE(SQLValue(1), SQLValue(1.0));
  EXPECT_NE(SQLValue("1"), SQLValue(1));
  EXPECT_NE(SQLValue(bytes({'a'})), SQLValue("a"));
  EXPECT_EQ(SQLValue(true), SQLValue(1));
  EXPECT_EQ(SQLValue(std::optional<int>()), SQLValue());
  EXPECT_EQ(SQLValue(std::optional<std::string>("x")), SQLValue("x"));
}

class DatabaseTest : public ::testing::Test {
 protected:
  std::string file(const std::string& name = "test.sqlite3") { return folder / name; }
  TempFolder folder;
};

TEST_F(DatabaseTest, ParametersBindByKindAndReadBack) {
  Database db(file());
  db.script("CREATE TABLE t (n INTEGER, v)");
  struct Case {
    SQLValue parameter;
    std::string type;
    SQLValue stored;
  };
  const Case cases[] = {
      {SQLValue(std::string("text")), "text", SQLValue("text")},
      {SQLValue(std::string_view("view")), "text", SQLValue("view")},
      {SQLValue(7), "integer", SQLValue(7)},
      {SQLValue(std::int64_t{9007199254740993}), "integer", SQLValue(std::int64_t{9007199254740993})},
      {SQLValue(0.5), "real", SQLValue(0.5)},
      {SQLValue(true), "integer", SQLValue(1)},
      {SQLValue(false), "integer", SQLValue(0)},
      {SQLValue(std::optional<std::int64_t>()), "null", SQLValue()},
      {SQLValue(std::optional<std::int64_t>(3)), "integer", SQLValue(3)},
      {SQLValue(bytes({1, 0, 2})), "blob", SQLValue(bytes({1, 0, 2}))},
      {SQLValue(bytes({})), "blob", SQLValue(bytes({}))},
      {SQLValue(std::string("nul\0inside", 10)), "text", SQLValue("nul")},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    db.execute("INSERT INTO t VALUES (?, ?)", {i, cases[i].parameter});
    const auto row = db.first("SELECT typeof(v) AS type, v FROM t WHERE n = ?", {i});
    ASSERT_TRUE(row) << i;
    EXPECT_EQ((*row)["type"].stringValue(), cases[i].type) << i;
    EXPECT_EQ((*row)["v"], cases[i].stored) << i;
  }
}

// A kept statement binds as query does, runs again and again, and a failed
// run leaves it unbound and usable.
TEST_F(DatabaseTest, PreparedStatementRunsAgainWithNewBindings) {
  Database db(file());
  db.script("CREATE TABLE t (k TEXT PRIMARY KEY, v)");
  PreparedStatement insert(db, "INSERT INTO t VALUES (?, ?)");
  const std::string text("nul\0inside", 10);
  insert.bindText(1, "a");
  insert.bindText(2, text);
  EXPECT_EQ(insert.run(), 1);
  insert.bind(1, SQLValue("b"));
  insert.bind(2, SQLValue(bytes({1, 0, 2})));
  EXPECT_EQ(insert.run(), 1);
  insert.bindText(1, "c");
  insert.bind(2, SQLValue(bytes({})));
  EXPECT_EQ(insert.run(), 1);
  insert.bindText(1, "a");
  try {
    insert.run();
    ADD_FAILURE() << "a second row with key a";
  } catch (const SQLiteError& error) {
    EXPECT_EQ(error.code() & 0xff, SQLITE_CONSTRAINT);
    EXPECT_EQ(error.message(), "UNIQUE constraint failed: t.k");
  }
  // Nothing of the failed run stays bound: the value binds NULL.
  insert.bindText(1, "d");
  EXPECT_EQ(insert.run(), 1);
  EXPECT_EQ(tableRows(db), "a|text|nul\nb|blob|3\nc|blob|0\nd|null|\n");
  EXPECT_EQ(db.first("SELECT v FROM t WHERE k = 'b'")->values[0], SQLValue(bytes({1, 0, 2})));
  EXPECT_THROW(PreparedStatement(db, "INSERT INTO nope VALUES (1)"), SQLiteError);
  EXPECT_THROW(PreparedStatement(db, "-- nothing"), SQLiteError);
}

// A hold lets its own thread's calls through and keeps another thread's
// waiting until it ends.
TEST_F(DatabaseTest, HoldKeepsOtherThreadsWaitingUntilItEnds) {
  Database db(file());
  db.script("CREATE TABLE t (k TEXT PRIMARY KEY, v)");
  PreparedStatement mine(db, "INSERT INTO t VALUES (?, 'mine')");
  PreparedStatement theirs(db, "INSERT INTO t VALUES ('b', 'theirs')");
  std::atomic<bool> stored = false;
  std::thread other;
  {
    const ConnectionHold hold(db);
    mine.bindText(1, "a");
    EXPECT_EQ(mine.run(), 1);
    other = std::thread([&] {
      theirs.run();
      stored = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(stored);
    mine.bindText(1, "c");
    EXPECT_EQ(mine.run(), 1);
  }
  other.join();
  EXPECT_TRUE(stored);
  EXPECT_EQ(tableRows(db), "a|text|mine\nb|text|theirs\nc|text|mine\n");
}

// A kept query hands over each row it yields, and yields afresh for new bindings.
TEST_F(DatabaseTest, PreparedStatementHandsOverTheRowsItYields) {
  Database db(file());
  db.script("CREATE TABLE t (k TEXT PRIMARY KEY, v); INSERT INTO t VALUES ('a', 1), ('b', 'x')");
  PreparedStatement select(db, "SELECT v FROM t WHERE k >= ? ORDER BY k");
  const auto values = [&](std::string_view from) {
    select.bindText(1, from);
    std::vector<SQLValue> yielded;
    select.run([&](const SQLCursor& row) { yielded.push_back(row.value(0)); });
    return yielded;
  };
  EXPECT_EQ(values("a"), (std::vector<SQLValue>{SQLValue(1), SQLValue("x")}));
  EXPECT_EQ(values("b"), (std::vector<SQLValue>{SQLValue("x")}));
  EXPECT_TRUE(values("c").empty());
}

// Bytes bound as a blob come back whole, NULs and all; no bytes stay a blob, not NULL.
TEST_F(DatabaseTest, BlobsKeepEveryByte) {
  Database db(file());
  db.script("CREATE TABLE t (k TEXT PRIMARY KEY, v)");
  PreparedStatement insert(db, "INSERT INTO t VALUES (?, ?)");
  const std::pair<std::string, std::string> cases[] = {
      {"a", std::string("nul\0inside", 10)}, {"b", ""}, {"c", std::string("\0", 1)}};
  for (const auto& [key, value] : cases) {
    insert.bindText(1, key);
    insert.bindBlob(2, value);
    EXPECT_EQ(insert.run(), 1);
  }
  EXPECT_EQ(tableRows(db), "a|blob|10\nb|blob|0\nc|blob|1\n");
  PreparedStatement select(db, "SELECT v, k FROM t WHERE k = ?");
  for (const auto& [key, value] : cases) {
    select.bindText(1, key);
    std::optional<std::string> read;
    select.run([&](const SQLCursor& row) {
      if (const auto blob = row.blob(0)) read = std::string(*blob);
      EXPECT_FALSE(row.blob(1));
    });
    EXPECT_EQ(read, value) << key;
  }
}

TEST_F(DatabaseTest, RowsByNameAndPosition) {
  Database db(file());
  const auto rows = db.query("SELECT 1 AS a, 'x' AS b, 2 AS a, x'00ff' AS c UNION ALL SELECT 3, NULL, 4, NULL");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].columns, rows[1].columns);
  EXPECT_EQ(rows[0]["a"], SQLValue(1));
  EXPECT_EQ(rows[0][2], SQLValue(2));
  EXPECT_TRUE(rows[0]["A"].isNull());
  EXPECT_TRUE(rows[0]["missing"].isNull());
  EXPECT_EQ(rows[0].object().pythonText(std::nullopt), R"({"a": 1, "b": "x", "a": 2, "c": "AP8="})");
  EXPECT_EQ(rows[1].object().pythonText(std::nullopt), R"({"a": 3, "b": null, "a": 4, "c": null})");
  EXPECT_THROW(rows[0][4], std::out_of_range);
}

TEST_F(DatabaseTest, EmptyResultsAndChanges) {
  Database db(file());
  db.script("CREATE TABLE t (k TEXT); INSERT INTO t VALUES ('a'), ('b'), ('c')");
  EXPECT_TRUE(db.query("SELECT * FROM t WHERE k = ?", {"z"}).empty());
  EXPECT_FALSE(db.first("SELECT * FROM t WHERE k = ?", {"z"}));
  EXPECT_EQ(db.first("SELECT k FROM t ORDER BY k DESC")->values[0], SQLValue("c"));
  EXPECT_EQ(db.execute("UPDATE t SET k = k || '!' WHERE k != ?", {"a"}), 2);
  EXPECT_EQ(db.changes(), 2);
  EXPECT_EQ(db.execute("DELETE FROM t WHERE k = ?", {"none"}), 0);
  for (const std::string blank : {"", "  ", "-- nothing"}) EXPECT_TRUE(db.query(blank).empty()) << blank;
}

TEST_F(DatabaseTest, ErrorsCarrySQLiteCodeAndMessageAndLeaveTheConnectionUsable) {
  Database db(file());
  db.script("CREATE TABLE t (k TEXT PRIMARY KEY)");
  struct Case {
    std::string sql;
    SQLParameters parameters;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {"SELEC 1", {}, SQLITE_ERROR, "near \"SELEC\": syntax error"},
      {"SELECT * FROM nope", {}, SQLITE_ERROR, "no such table: nope"},
      {"INSERT INTO t VALUES (?)", {"dup"}, SQLITE_CONSTRAINT, "UNIQUE constraint failed: t.k"},
      {"SELECT ?", {1, 2}, SQLITE_RANGE, "column index out of range"},
  };
  db.execute("INSERT INTO t VALUES (?)", {"dup"});
  for (const auto& c : cases) {
    try {
      db.query(c.sql, c.parameters);
      ADD_FAILURE() << c.sql;
    } catch (const SQLiteError& error) {
      EXPECT_EQ(error.code() & 0xff, c.code) << c.sql;
      EXPECT_EQ(error.message(), c.message) << c.sql;
      EXPECT_STREQ(error.what(), c.message.c_str());
    }
  }
  // The failed insert went back to the cache and runs again with other values.
  EXPECT_EQ(db.execute("INSERT INTO t VALUES (?)", {"fresh"}), 1);
  EXPECT_FALSE(db.inTransaction());
}

TEST_F(DatabaseTest, StatementCacheReusesTextsAndHoldsAtMostAHundred) {
  Database db(file());
  db.script("CREATE TABLE t (n INTEGER)");
  db.execute("INSERT INTO t VALUES (?)", {1});
  db.execute("INSERT INTO t VALUES (?)", {2});
  EXPECT_EQ(db.cachedStatements(), 1u);
  for (int i = 0; i < 120; ++i) db.query("SELECT " + std::to_string(i));
  EXPECT_EQ(db.cachedStatements(), Database::statementCacheLimit);
  // Beyond the limit statements still run; they are finalized after use.
  EXPECT_EQ(db.first("SELECT 'uncached'")->values[0], SQLValue("uncached"));
  EXPECT_EQ(db.cachedStatements(), Database::statementCacheLimit);
}

// Rows are handed over one by one; the same text run again inside the walk
// gets its own statement, and only one copy stays cached (a leak otherwise,
// caught by the sanitizer build).
TEST_F(DatabaseTest, ForEachWalksRowsAndAllowsTheSameTextInside) {
  Database db(file());
  db.script("CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (1), (2), (3)");
  const std::string sql = "SELECT n FROM t WHERE n >= ? ORDER BY n";
  std::vector<std::int64_t> outer;
  std::vector<std::size_t> inner;
  db.forEach(sql, {2}, [&](Row&& row) {
    outer.push_back(*row["n"].intValue());
    inner.push_back(db.query(sql, {1}).size());
  });
  EXPECT_EQ(outer, (std::vector<std::int64_t>{2, 3}));
  EXPECT_EQ(inner, (std::vector<std::size_t>{3, 3}));
  EXPECT_EQ(db.cachedStatements(), 1u);
  // A throw from the visitor leaves the statement reusable.
  EXPECT_THROW(db.forEach(sql, {1}, [](Row&&) { throw std::runtime_error("stop"); }), std::runtime_error);
  EXPECT_EQ(db.query(sql, {3}).size(), 1u);
}

TEST_F(DatabaseTest, ScriptKeepsStatementsBeforeAFailure) {
  Database db(file());
  try {
    db.script("CREATE TABLE a (x); INSERT INTO a VALUES (1); INSERT INTO nope VALUES (2); INSERT INTO a VALUES (3)");
    FAIL();
  } catch (const SQLiteError& error) {
    EXPECT_EQ(error.message(), "no such table: nope");
  }
  EXPECT_EQ(db.query("SELECT x FROM a").size(), 1u);
}

TEST_F(DatabaseTest, OpenFailureLeavesNoConnection) {
  try {
    Database db(folder / "missing/folder/x.sqlite3");
    FAIL();
  } catch (const SQLiteError& error) {
    EXPECT_EQ(error.code(), SQLITE_CANTOPEN);
    EXPECT_EQ(error.message(), "unable to open database file");
  }
}

// A name that merely starts with "file:" is a file name, not a URI with parameters.
TEST_F(DatabaseTest, PlainNamesAreNeverURIs) {
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  {
    Database db("file:ledger?mode=memory");
    db.script("CREATE TABLE t (x)");
  }
  std::filesystem::current_path(previous);
  EXPECT_TRUE(std::filesystem::exists(folder / "file:ledger?mode=memory"));
}

struct Marker : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TEST_F(DatabaseTest, TransactionCommitsOrRollsBack) {
  Database db(file());
  Database other(file());
  db.script("CREATE TABLE t (x)");
  EXPECT_EQ(db.transaction(true, [&] {
    db.execute("INSERT INTO t VALUES (1)");
    EXPECT_TRUE(db.inTransaction());
    return 5;
  }), 5);
  EXPECT_FALSE(db.inTransaction());
  EXPECT_EQ(other.query("SELECT x FROM t").size(), 1u);

  EXPECT_THROW(db.transaction(false, [&] {
    db.execute("INSERT INTO t VALUES (2)");
    throw Marker("body");
  }), Marker);
  EXPECT_FALSE(db.inTransaction());
  EXPECT_EQ(other.query("SELECT x FROM t").size(), 1u);
}

TEST_F(DatabaseTest, NestedTransactionJoinsTheOuterOne) {
  Database db(file());
  Database other(file());
  db.script("CREATE TABLE t (x)");
  db.transaction(true, [&] {
    db.transaction(true, [&] { db.execute("INSERT INTO t VALUES (1)"); });
    // The inner call committed nothing.
    EXPECT_TRUE(db.inTransaction());
    try {
      db.transaction(false, [&] {
        db.execute("INSERT INTO t VALUES (2)");
        throw Marker("inner");
      });
    } catch (const Marker&) {
    }
    // Nor did the inner failure roll anything back: the outer body decides.
    EXPECT_TRUE(db.inTransaction());
  });
  EXPECT_EQ(other.query("SELECT x FROM t").size(), 2u);
}

TEST_F(DatabaseTest, OuterFailureUndoesJoinedWork) {
  Database db(file());
  db.script("CREATE TABLE t (x)");
  EXPECT_THROW(db.transaction(true, [&] {
    db.transaction(true, [&] { db.execute("INSERT INTO t VALUES (1)"); });
    db.beginImmediate();
    db.execute("INSERT INTO t VALUES (2)");
    throw Marker("outer");
  }), Marker);
  EXPECT_TRUE(db.query("SELECT x FROM t").empty());
}

TEST_F(DatabaseTest, BodyThatEndsTheTransactionItselfIsNotCommittedAgain) {
  Database db(file());
  db.script("CREATE TABLE t (x)");
  struct Case {
    std::string end;
    std::size_t rows;
  };
  for (const auto& c : {Case{"COMMIT", 1}, Case{"ROLLBACK", 0}}) {
    db.script("DELETE FROM t");
    EXPECT_EQ(db.transaction(true, [&] {
      db.execute("INSERT INTO t VALUES (1)");
      db.script(c.end);
      return std::string("done");
    }), "done");
    EXPECT_EQ(db.query("SELECT x FROM t").size(), c.rows) << c.end;
  }
}

TEST_F(DatabaseTest, BeginImmediateStartsOnlyWhenNoneIsOpen) {
  Database db(file());
  db.script("CREATE TABLE t (x)");
  db.beginImmediate();
  EXPECT_TRUE(db.inTransaction());
  db.execute("INSERT INTO t VALUES (1)");
  db.beginImmediate();
  db.script("ROLLBACK");
  // Both inserts belonged to the first transaction.
  EXPECT_TRUE(db.query("SELECT x FROM t").empty());
}

TEST_F(DatabaseTest, ImmediateTakesTheWriteLockAtTheStart) {
  Database db(file());
  Database other(file(), 0.05);
  db.script("CREATE TABLE t (x)");
  struct Case {
    bool immediate;
    bool otherCanWrite;
  };
  for (const auto& c : {Case{true, false}, Case{false, true}}) {
    db.transaction(c.immediate, [&] {
      bool wrote = true;
      try {
        other.execute("INSERT INTO t VALUES (1)");
      } catch (const SQLiteError& error) {
        EXPECT_EQ(error.code(), SQLITE_BUSY);
        wrote = false;
      }
      EXPECT_EQ(wrote, c.otherCanWrite) << c.immediate;
    });
  }
}

TEST_F(DatabaseTest, FailedCommitRollsBackAndDiscardsTheResult) {
  Database db(file(), 0.05);
  Database reader(file());
  db.script("CREATE TABLE t (x); INSERT INTO t VALUES (0)");
  // An open read transaction keeps its shared lock, so COMMIT cannot get the
  // exclusive lock before the busy time-out.
  reader.script("BEGIN");
  reader.query("SELECT x FROM t");
  try {
    db.transaction(true, [&] {
      db.execute("INSERT INTO t VALUES (1)");
      return 1;
    });
    FAIL();
  } catch (const SQLiteError& error) {
    EXPECT_EQ(error.code(), SQLITE_BUSY);
  }
  EXPECT_FALSE(db.inTransaction());
  reader.script("COMMIT");
  EXPECT_EQ(db.query("SELECT x FROM t").size(), 1u);
}

TEST(BusyWaitTest, SleepsRiseToTheRetryLimitAndAddUpToTheTimeOut) {
  struct Case {
    int tries;
    std::int64_t timeout;
    std::int64_t wait;
  };
  const Case cases[] = {
      {0, 15000, 1}, {1, 15000, 2},  {8, 15000, 9}, {9, 15000, 10}, {10, 15000, 10}, {100000, 15000, 0},
      {0, 0, 0},     {0, -1, 0},     {0, 3, 1},     {1, 3, 2},      {2, 3, 0},       {1, 2, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Database::busyWait(c.tries, c.timeout).count(), c.wait) << c.tries << " tries of " << c.timeout;
  }
  for (const std::int64_t timeout : {1, 7, 55, 2000, 15000}) {
    std::int64_t slept = 0;
    int tries = 0;
    for (auto wait = Database::busyWait(0, timeout); wait.count() > 0; wait = Database::busyWait(++tries, timeout)) {
      EXPECT_LE(wait, Database::busyRetry);
      slept += wait.count();
    }
    EXPECT_EQ(slept, timeout);
  }
}

TEST_F(DatabaseTest, FileIsReadAlikeOnlyWhileAReadHoldsCommitsBack) {
  struct Case {
    std::string name;
    std::string path;
    std::string journal;
    std::string steps;
    bool alike;
  };
  const std::string path = file();
  const Case cases[] = {
      {"no transaction", path, "delete", "SELECT x FROM t", false},
      {"begun, nothing read yet", path, "delete", "BEGIN", false},
      {"reading", path, "delete", "BEGIN; SELECT x FROM t", true},
      {"reading, another journal", path, "truncate", "BEGIN; SELECT x FROM t", true},
      {"holding the write lock", path, "delete", "BEGIN IMMEDIATE", false},
      {"changed something", path, "delete", "BEGIN; SELECT x FROM t; INSERT INTO t VALUES (2)", false},
      {"write-ahead log", file("wal.sqlite3"), "wal", "BEGIN; SELECT x FROM t", false},
      {"in memory", ":memory:", "delete", "BEGIN; SELECT x FROM t", false},
      {"temporary", "", "delete", "BEGIN; SELECT x FROM t", false},
  };
  for (const Case& c : cases) {
    Database db(c.path);
    db.script("PRAGMA journal_mode = " + c.journal + "; CREATE TABLE IF NOT EXISTS t (x)");
    // Each step alone, so that a SELECT runs (and takes its lock) as a query does.
    std::string rest = c.steps;
    while (!rest.empty()) {
      const auto end = rest.find("; ");
      const std::string step = rest.substr(0, end);
      rest = end == std::string::npos ? "" : rest.substr(end + 2);
      if (step.starts_with("SELECT")) db.query(step);
      else db.script(step);
    }
    const auto alike = db.fileReadAlike();
    EXPECT_EQ(alike.has_value(), c.alike) << c.name;
    if (c.alike && alike) {
      EXPECT_EQ(*alike, std::filesystem::absolute(c.path).string()) << c.name;
    }
    if (db.inTransaction()) db.script("ROLLBACK");
  }
}

TEST_F(DatabaseTest, TablesAndColumnsFromTheSchemaItHolds) {
  Database db(file());
  db.script("CREATE TABLE t (a TEXT NOT NULL, b INTEGER); CREATE VIEW v AS SELECT a FROM t; CREATE INDEX i ON t(b)");
  EXPECT_TRUE(db.hasTable("t"));
  for (const std::string missing : {"v", "i", "nothing"}) EXPECT_FALSE(db.hasTable(missing)) << missing;
  ASSERT_TRUE(db.column("t", "a"));
  EXPECT_TRUE(db.column("t", "a")->notNull);
  ASSERT_TRUE(db.column("t", "b"));
  EXPECT_FALSE(db.column("t", "b")->notNull);
  EXPECT_FALSE(db.column("t", "c"));
  EXPECT_FALSE(db.column("v", "a"));
  EXPECT_FALSE(db.column("nothing", "a"));
}

// Another connection's change shows once a statement has run in the
// transaction that looks; before that, the schema the connection last read.
TEST_F(DatabaseTest, ColumnsShowAnotherConnectionsChangeAfterAStatement) {
  Database db(file());
  Database other(file());
  db.script("CREATE TABLE t (a)");
  other.script("ALTER TABLE t ADD COLUMN b; CREATE TABLE u (a)");
  EXPECT_FALSE(db.column("t", "b"));
  EXPECT_FALSE(db.hasTable("u"));
  db.script("BEGIN");
  EXPECT_FALSE(db.column("t", "b"));
  db.query("SELECT 1 FROM sqlite_master LIMIT 1");
  EXPECT_TRUE(db.column("t", "b"));
  EXPECT_TRUE(db.hasTable("u"));
  db.script("COMMIT");
}

TEST_F(DatabaseTest, SchemaThatCannotBeReadThrows) {
  std::ofstream(file()) << "this is not a database, just text long enough to have a header";
  Database db(file());
  EXPECT_THROW(db.hasTable("t"), SQLiteError);
  EXPECT_THROW(db.column("t", "a"), SQLiteError);
}

TEST_F(DatabaseTest, ReadOnlyOpensTheExactFileWhateverItsName) {
  for (const std::string name : {"plain.sqlite3", "with space.sqlite3", "q?mode=rwc.sqlite3",
                                 "hash#frag.sqlite3", "pct%41%2.sqlite3", "ünï.sqlite3"}) {
    {
      Database writer(file(name));
      writer.script("CREATE TABLE t (name TEXT); INSERT INTO t VALUES ('" + name + "')");
    }
    Database db = Database::readOnly(file(name));
    EXPECT_EQ(db.first("SELECT name FROM t")->values[0], SQLValue(name)) << name;
    EXPECT_TRUE(db.path().starts_with("file:///")) << db.path();
    EXPECT_TRUE(db.path().ends_with("?mode=ro")) << db.path();
    try {
      db.execute("INSERT INTO t VALUES ('x')");
      ADD_FAILURE() << name;
    } catch (const SQLiteError& error) {
      EXPECT_EQ(error.code(), SQLITE_READONLY) << name;
    }
  }
}

TEST_F(DatabaseTest, ReadOnlyNeverCreatesOrWidensItsMode) {
  {
    Database writer(file("base.sqlite3"));
    writer.script("CREATE TABLE t (x)");
  }
  for (const std::string suffix : {"", "?mode=rwc", "#x", "?vfs=unix-none&mode=rw"}) {
    const std::string path = file("missing.sqlite3") + suffix;
    EXPECT_THROW(Database::readOnly(path), SQLiteError) << suffix;
    EXPECT_FALSE(std::filesystem::exists(path)) << suffix;
  }
  EXPECT_THROW(Database::readOnly(file("base.sqlite3") + "?mode=rw"), SQLiteError);
}

TEST_F(DatabaseTest, MovedConnectionKeepsWorking) {
  Database first(file());
  first.script("CREATE TABLE t (x)");
  first.execute("INSERT INTO t VALUES (?)", {1});
  Database second(std::move(first));
  second.execute("INSERT INTO t VALUES (?)", {2});
  Database third(file("other.sqlite3"));
  third = std::move(second);
  EXPECT_EQ(third.query("SELECT x FROM t").size(), 2u);
  EXPECT_EQ(third.cachedStatements(), 2u);
}

}  // namespace
}  // namespace pendrel
