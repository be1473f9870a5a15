// Database: opening, statements through the cache, scripts and transaction ends.
#include "core/engine/ledger/database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>

namespace pendrel {
namespace {

static_assert(Database::defaultFlags == (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX));
static_assert(Database::readOnlyFlags == (SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX));

// Every byte outside the unreserved set and "/" is escaped, so "?", "#" and
// "%" in a path stay part of the file name instead of starting URI parameters.
std::string fileURI(std::string_view path) {
  std::string absolute;
  if (!path.starts_with('/')) {
    std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
    if (cwd) absolute = cwd.get();
    absolute += '/';
  }
  absolute += path;
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const unsigned char c : absolute) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

int bind(sqlite3_stmt* statement, int index, const SQLValue& value) {
  switch (value.kind()) {
    case SQLValue::Kind::integer:
      return sqlite3_bind_int64(statement, index, *value.intValue());
    case SQLValue::Kind::real:
      return sqlite3_bind_double(statement, index, *value.real());
    case SQLValue::Kind::text:
      return sqlite3_bind_text(statement, index, value.text()->c_str(), -1, SQLITE_TRANSIENT);
    case SQLValue::Kind::blob: {
      const auto& bytes = *value.blob();
      // A zero-length blob still needs a non-null pointer to bind as a blob, not NULL.
      static const std::uint8_t empty = 0;
      return sqlite3_bind_blob(statement, index, bytes.empty() ? &empty : bytes.data(),
                               static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }
    case SQLValue::Kind::null:
      break;
  }
  return sqlite3_bind_null(statement, index);
}

// SQLite's busy handler: sleeps as `Database::busyWait` says, the time-out in
// milliseconds riding in the handler's argument.
int waitWhileBusy(void* timeout, int tries) {
  const auto wait = Database::busyWait(tries, reinterpret_cast<std::intptr_t>(timeout));
  if (wait.count() == 0) return 0;
  std::this_thread::sleep_for(wait);
  return 1;
}

}  // namespace

Database::Database(std::string path, double timeout, int flags) : path_(std::move(path)) {
  // SQLite counts every allocation under one process-wide lock unless told
  // not to before its first use; nothing here reads those counts.
  [[maybe_unused]] static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  // This SQLite is built to read names starting with "file:" as URIs even
  // without SQLITE_OPEN_URI; "./" keeps such a plain name a file name.
  const bool uriByAccident = (flags & SQLITE_OPEN_URI) == 0 && path_.starts_with("file:");
  const std::string name = uriByAccident ? "./" + path_ : path_;
  sqlite3* handle = nullptr;
  const int code = sqlite3_open_v2(name.c_str(), &handle, flags, nullptr);
  if (code != SQLITE_OK) {
    std::string message = handle ? sqlite3_errmsg(handle) : "unable to open database file";
    sqlite3_close(handle);
    throw SQLiteError(code, std::move(message));
  }
  handle_ = handle;
  const auto timeoutMs = static_cast<std::intptr_t>(static_cast<int>(timeout * 1000));
  sqlite3_busy_handler(handle_, &waitWhileBusy, reinterpret_cast<void*>(timeoutMs));
}

std::chrono::milliseconds Database::busyWait(int tries, std::int64_t timeout) {
  const std::int64_t longest = busyRetry.count();
  const std::int64_t rising = std::min<std::int64_t>(tries, longest);
  const std::int64_t waited = rising * (rising + 1) / 2 + (tries - rising) * longest;
  if (waited >= timeout) return std::chrono::milliseconds(0);
  return std::chrono::milliseconds(std::min({rising + 1, longest, timeout - waited}));
}

Database Database::readOnly(std::string_view path, double timeout, bool unchanging) {
  return Database(fileURI(path) + (unchanging ? "?mode=ro&immutable=1" : "?mode=ro"), timeout, readOnlyFlags);
}

Database::Database(Database&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      path_(std::move(other.path_)),
      statements_(std::move(other.statements_)) {
  other.statements_.clear();
}

Database& Database::operator=(Database&& other) noexcept {
  // The other object now owns this connection and closes it when it goes.
  std::swap(handle_, other.handle_);
  std::swap(path_, other.path_);
  std::swap(statements_, other.statements_);
  return *this;
}

Database::~Database() {
  for (const auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  statements_.clear();
  sqlite3_close_v2(handle_);
}

void Database::fail(int code) { throw SQLiteError(code, sqlite3_errmsg(handle_)); }

sqlite3_stmt* Database::prepare(std::string_view sql) {
  // A statement leaves the cache while it runs, so a nested use of the same
  // text prepares a second one instead of sharing it.
  if (const auto cached = statements_.find(sql); cached != statements_.end()) {
    sqlite3_stmt* statement = cached->second;
    statements_.erase(cached);
    return statement;
  }
  sqlite3_stmt* statement = nullptr;
  const std::string text(sql);
  const int code = sqlite3_prepare_v2(handle_, text.c_str(), -1, &statement, nullptr);
  if (code != SQLITE_OK) {
    sqlite3_finalize(statement);
    fail(code);
  }
  return statement;
}

void Database::release(std::string_view sql, sqlite3_stmt* statement) {
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  // A nested use of the same text may have cached its own copy meanwhile.
  if (statements_.size() >= statementCacheLimit || !statements_.emplace(std::string(sql), statement).second) {
    sqlite3_finalize(statement);
  }
}

std::vector<Row> Database::query(std::string_view sql, const SQLParameters& parameters) {
  std::vector<Row> rows;
  forEach(sql, parameters, [&](Row&& row) { rows.push_back(std::move(row)); });
  return rows;
}

void Database::forEach(std::string_view sql, const SQLParameters& parameters,
                       const std::function<void(Row&&)>& visit) {
  std::shared_ptr<std::vector<std::string>> columns;
  forEachInPlace(sql, parameters, [&](const SQLCursor& cursor) {
    const int count = cursor.columns();
    if (!columns) {
      columns = std::make_shared<std::vector<std::string>>();
      columns->reserve(count);
      for (int i = 0; i < count; ++i) columns->emplace_back(cursor.name(i));
    }
    Row row{columns, {}};
    row.values.reserve(count);
    for (int i = 0; i < count; ++i) row.values.push_back(cursor.value(i));
    visit(std::move(row));
  });
}

void Database::forEachInPlace(std::string_view sql, const SQLParameters& parameters,
                              const std::function<void(const SQLCursor&)>& visit) {
  sqlite3_stmt* statement = prepare(sql);
  // Text with no statement in it (blank, or only a comment) runs nothing.
  if (!statement) return;
  struct Releaser {
    Database& database;
    std::string_view sql;
    sqlite3_stmt* statement;
    ~Releaser() { database.release(sql, statement); }
  } releaser{*this, sql, statement};

  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (const int code = bind(statement, static_cast<int>(i + 1), parameters[i]); code != SQLITE_OK) fail(code);
  }
  // The connection has one caller at a time, so holding its lock over the
  // whole walk changes only the cost.
  const ConnectionHold hold(*this);
  const SQLCursor cursor(statement);
  int code;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) visit(cursor);
  if (code != SQLITE_DONE) fail(code);
}

std::int64_t Database::execute(std::string_view sql, const SQLParameters& parameters) {
  query(sql, parameters);
  return changes();
}

std::optional<Row> Database::first(std::string_view sql, const SQLParameters& parameters) {
  auto rows = query(sql, parameters);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

void Database::script(const std::string& sql) {
  char* error = nullptr;
  const int code = sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &error);
  if (code == SQLITE_OK) return;
  std::string message = error ? error : sqlite3_errmsg(handle_);
  sqlite3_free(error);
  throw SQLiteError(code, std::move(message));
}

bool Database::declared(const std::string& table, const char* name, int* notNull) {
  const int code =
      sqlite3_table_column_metadata(handle_, "main", table.c_str(), name, nullptr, nullptr, notNull, nullptr, nullptr);
  // SQLite tells a missing table or column by SQLITE_ERROR alone; a schema it
  // cannot read gives another code, or the same error again at the next statement.
  if (code == SQLITE_ERROR) return false;
  if (code != SQLITE_OK) fail(code);
  return true;
}

bool Database::hasTable(std::string_view table) { return declared(std::string(table), nullptr, nullptr); }

std::optional<Database::Column> Database::column(std::string_view table, std::string_view name) {
  int notNull = 0;
  if (!declared(std::string(table), std::string(name).c_str(), &notNull)) return std::nullopt;
  return Column{notNull != 0};
}

bool Database::inTransaction() const { return sqlite3_get_autocommit(handle_) == 0; }

std::optional<std::string> Database::fileReadAlike() {
  if (sqlite3_txn_state(handle_, "main") != SQLITE_TXN_READ) return std::nullopt;
  // Empty for a database in memory or a temporary one.
  const char* file = sqlite3_db_filename(handle_, "main");
  if (!file || !*file) return std::nullopt;
  // In write-ahead mode readers do not hold commits back.
  const auto mode = first("PRAGMA main.journal_mode");
  if (!mode || !(*mode)[0].text() || *(*mode)[0].text() == "wal") return std::nullopt;
  return std::string(file);
}

std::int64_t Database::changes() const { return sqlite3_changes(handle_); }

void Database::beginImmediate() {
  if (!inTransaction()) script("BEGIN IMMEDIATE");
}

void Database::commitIfOpen() {
  if (inTransaction()) script("COMMIT");
}

void Database::rollbackIfOpen() noexcept {
  if (!inTransaction()) return;
  // The error that caused the rollback is the one the caller sees.
  sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
}

ConnectionHold::ConnectionHold(Database& db) : lock_(sqlite3_db_mutex(db.handle_)) { sqlite3_mutex_enter(lock_); }

ConnectionHold::~ConnectionHold() { sqlite3_mutex_leave(lock_); }

PreparedStatement::PreparedStatement(Database& db, std::string_view sql) : db_(db) {
  const std::string text(sql);
  const int code = sqlite3_prepare_v2(db_.handle_, text.c_str(), -1, &statement_, nullptr);
  if (code != SQLITE_OK) {
    sqlite3_finalize(statement_);
    db_.fail(code);
  }
  if (statement_ == nullptr) throw SQLiteError(SQLITE_MISUSE, "no statement in the text");
}

PreparedStatement::~PreparedStatement() { sqlite3_finalize(statement_); }

void PreparedStatement::check(int code) {
  if (code != SQLITE_OK) db_.fail(code);
}

void PreparedStatement::bind(int index, const SQLValue& value) { check(pendrel::bind(statement_, index, value)); }

void PreparedStatement::bindText(int index, std::string_view text) {
  text = text.substr(0, text.find('\0'));
  check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC));
}

void PreparedStatement::bindBlob(int index, std::string_view bytes) {
  // No bytes still bind a blob, not NULL, given a pointer that is not null.
  static const char empty = 0;
  check(sqlite3_bind_blob(statement_, index, bytes.empty() ? &empty : bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_STATIC));
}

std::int64_t PreparedStatement::steps(const std::function<void(const SQLCursor&)>& visit) {
  struct Reset {
    sqlite3_stmt* statement;
    ~Reset() {
      sqlite3_reset(statement);
      sqlite3_clear_bindings(statement);
    }
  } reset{statement_};
  // The changes are read under the connection's lock, so no other thread's statement comes between.
  const ConnectionHold hold(db_);
  const SQLCursor cursor(statement_);
  int code;
  while ((code = sqlite3_step(statement_)) == SQLITE_ROW) visit(cursor);
  if (code != SQLITE_DONE) db_.fail(code);
  return sqlite3_changes(db_.handle_);
}

std::int64_t PreparedStatement::run() {
  return steps([](const SQLCursor&) {});
}

void PreparedStatement::run(const std::function<void(const SQLCursor&)>& visit) { steps(visit); }

}  // namespace pendrel
