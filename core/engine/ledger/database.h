// Database: one SQLite connection with a statement cache and joining transactions; SQLiteError.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/engine/ledger/sql_cursor.h"
#include "core/engine/ledger/sql_row.h"
#include "core/engine/ledger/sql_value.h"

struct sqlite3;
struct sqlite3_mutex;
struct sqlite3_stmt;

namespace pendrel {

class Database;
class PreparedStatement;
class RowSource;
namespace RowFeed {
void install(Database& db, const std::string& name, const std::vector<std::string_view>& columns);
std::int64_t run(PreparedStatement& statement, int parameter, RowSource& source);
}  // namespace RowFeed

// The layer's only error: SQLite's result code and its own message, shown alone.
class SQLiteError : public std::runtime_error {
 public:
  SQLiteError(int code, std::string message)
      : std::runtime_error(std::move(message)), code_(code) {}

  int code() const { return code_; }
  std::string message() const { return what(); }

 private:
  int code_;
};

// One connection, used by one caller at a time (the statement cache and the
// transaction steps take no lock). It closes when destroyed. The file keeps
// SQLite's defaults (rollback journal). The connection reads through SQLite's
// page cache, not a memory map: each mapped page costs a page fault, several
// times a read on a virtual machine, and counts in the process's memory.
class Database {
 public:
  // SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX.
  static constexpr int defaultFlags = 0x00000002 | 0x00000004 | 0x00010000;
  // SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX.
  static constexpr int readOnlyFlags = 0x00000001 | 0x00000040 | 0x00010000;
  static constexpr std::size_t statementCacheLimit = 100;
  // The longest a connection sleeps between two tries to get a busy ledger.
  static constexpr std::chrono::milliseconds busyRetry{10};
  // How long a connection that tried `tries` times to get a busy ledger sleeps
  // before it tries again: 1, 2, 3 ... ms up to `busyRetry`, and none once the
  // sleeps add up to the time-out in milliseconds. SQLite's own handler sleeps
  // up to 100 ms at a time, and so could miss, time after time, another
  // writer's short pause between its transactions.
  static std::chrono::milliseconds busyWait(int tries, std::int64_t timeout);

  // Opens the file name or URI with a busy time-out in seconds; throws SQLiteError.
  explicit Database(std::string path, double timeout = 15, int flags = defaultFlags);
  // Opens any SQLite file read-only through its percent-encoded file URI with
  // "?mode=ro", so no text of the path can add URI parameters. An unchanging
  // file adds "&immutable=1": SQLite then takes no locks and neither looks
  // for nor creates a journal, write-ahead log or shared-memory file, so the
  // caller must know that no other connection is writing the file.
  static Database readOnly(std::string_view path, double timeout = 2, bool unchanging = false);

  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) noexcept;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  // Finalizes the cached statements, then closes the connection.
  ~Database();

  // The file name or URI the connection was opened with.
  const std::string& path() const { return path_; }

  // Runs one statement with positional "?" parameters and returns every row.
  std::vector<Row> query(std::string_view sql, const SQLParameters& parameters = {});
  // Runs one statement and hands each row to `visit` as it is read, so a
  // large result need not be held whole.
  void forEach(std::string_view sql, const SQLParameters& parameters, const std::function<void(Row&&)>& visit);
  // The same with each row read in place, for callers that keep only part of
  // a large result or keep it in another form.
  void forEachInPlace(std::string_view sql, const SQLParameters& parameters,
                      const std::function<void(const SQLCursor&)>& visit);
  // Runs one statement and returns the number of rows it changed.
  std::int64_t execute(std::string_view sql, const SQLParameters& parameters = {});
  // The first row of the whole result, or nothing.
  std::optional<Row> first(std::string_view sql, const SQLParameters& parameters = {});
  // Runs statements separated by semicolons, without parameters or cache;
  // statements before a failing one stay applied.
  void script(const std::string& sql);

  // What the ledger's open checks of a column's declaration.
  struct Column {
    bool notNull;
  };
  // hasTable and column read the main database's schema as the connection
  // holds it, without a statement: that is the file's inside a transaction
  // once a statement of it has run, but outside one it may miss what another
  // connection changed since this one last ran a statement. Both throw
  // SQLiteError when the schema cannot be read.
  // Whether the table exists (a view is no table).
  bool hasTable(std::string_view table);
  // The table's column, or nothing when the table or the column is missing.
  std::optional<Column> column(std::string_view table, std::string_view name);

  // True while a transaction is open on the connection.
  bool inTransaction() const;
  // The file that another connection opened now reads exactly as this one
  // does, or nothing. Only while this connection holds a read transaction on
  // a file in rollback-journal mode and has changed nothing: its shared lock
  // then bars every commit until it ends.
  std::optional<std::string> fileReadAlike();
  // Rows changed by the most recent INSERT, UPDATE or DELETE.
  std::int64_t changes() const;
  // Prepared statements kept for reuse, at most statementCacheLimit.
  std::size_t cachedStatements() const { return statements_.size(); }

  // Starts an immediate transaction unless one is open; never commits.
  void beginImmediate();

  // Runs the body in a transaction. Inside an open transaction the body joins
  // it: nothing is begun, committed or rolled back here. Otherwise "BEGIN
  // IMMEDIATE" (or "BEGIN") first, then as endingTransaction.
  template <class Body>
  auto transaction(bool immediate, Body&& body) -> decltype(body()) {
    if (inTransaction()) return body();
    script(immediate ? "BEGIN IMMEDIATE" : "BEGIN");
    return endingTransaction(std::forward<Body>(body));
  }

  // Runs the body, then ends whatever transaction is still open: "COMMIT" when
  // the body returned, "ROLLBACK" (its own error ignored) when the body or the
  // commit threw; the first error is rethrown and a result is then discarded.
  template <class Body>
  auto endingTransaction(Body&& body) -> decltype(body()) {
    try {
      if constexpr (std::is_void_v<decltype(body())>) {
        body();
        commitIfOpen();
      } else {
        auto result = body();
        commitIfOpen();
        return result;
      }
    } catch (...) {
      rollbackIfOpen();
      throw;
    }
  }

 private:
  void commitIfOpen();
  void rollbackIfOpen() noexcept;
  sqlite3_stmt* prepare(std::string_view sql);
  void release(std::string_view sql, sqlite3_stmt* statement);
  [[noreturn]] void fail(int code);
  // sqlite3_table_column_metadata for the column, or the table alone when
  // `name` is null: false when it is missing.
  bool declared(const std::string& table, const char* name, int* notNull);
  friend class PreparedStatement;
  friend class ConnectionHold;
  friend class ValueLengths;
  friend void RowFeed::install(Database& db, const std::string& name, const std::vector<std::string_view>& columns);

  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  sqlite3* handle_ = nullptr;
  std::string path_;
  std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> statements_;
};

// Holds a connection's own lock for as long as it lives, on the thread that
// made it: every call on the connection meanwhile re-enters a lock its thread
// holds instead of taking it anew, which for a writer binding and stepping
// row after row is a measurable share of its time. Other threads' calls on
// the connection wait meanwhile.
class ConnectionHold {
 public:
  explicit ConnectionHold(Database& db);
  ~ConnectionHold();
  ConnectionHold(const ConnectionHold&) = delete;
  ConnectionHold& operator=(const ConnectionHold&) = delete;

 private:
  sqlite3_mutex* lock_;
};

// One statement prepared once and run many times, for a writer that runs the
// same statement row after row: each run binds without looking the text up
// or copying it, and texts and blobs are bound without a copy of their own.
class PreparedStatement {
 public:
  PreparedStatement(Database& db, std::string_view sql);
  ~PreparedStatement();
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;

  // Parameters count from 1. A value binds as Database binds it, copied.
  void bind(int index, const SQLValue& value);
  // Binds text as Database binds it (up to a first NUL); the bytes must stay until run().
  void bindText(int index, std::string_view text);
  // Binds the bytes as a blob, NULs and all; they must stay until run().
  void bindBlob(int index, std::string_view bytes);
  // Runs the statement to its end and returns the rows it changed; every
  // parameter is unbound afterwards, whether the run failed or not.
  std::int64_t run();
  // Runs a query to its end, handing each row it yields to `visit`; every
  // parameter is unbound afterwards, whether the run failed or not.
  void run(const std::function<void(const SQLCursor&)>& visit);

 private:
  friend std::int64_t RowFeed::run(PreparedStatement& statement, int parameter, RowSource& source);

  Database& db_;
  sqlite3_stmt* statement_ = nullptr;

  void check(int code);
  std::int64_t steps(const std::function<void(const SQLCursor&)>& visit);
};

}  // namespace pendrel
