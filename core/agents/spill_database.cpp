// SpillDatabase: opening the temporary file, its statements and the table of shared values.
#include "core/agents/spill_database.h"

#include <unordered_map>

namespace pendrel::AgentLogs {

struct SpillDatabase::Statements {
  std::unordered_map<std::string, std::unique_ptr<PreparedStatement>> prepared;
};

SpillDatabase::SpillDatabase() : statements_(std::make_unique<Statements>()) {}

// The statements go before the connection that made them.
SpillDatabase::~SpillDatabase() { statements_.reset(); }

Database& SpillDatabase::db() {
  if (!db_) {
    // An empty name is SQLite's private temporary file. Nothing here needs
    // to survive a crash, so there is no journal and no sync.
    db_.emplace("");
    db_->script(
        "PRAGMA cache_size = -2048; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
        "PRAGMA temp_store = FILE; "
        "CREATE TABLE interned (number INTEGER PRIMARY KEY, bytes BLOB NOT NULL UNIQUE); BEGIN");
  }
  return *db_;
}

PreparedStatement& SpillDatabase::statement(std::string_view sql) {
  auto& kept = statements_->prepared[std::string(sql)];
  if (!kept) kept = std::make_unique<PreparedStatement>(db(), sql);
  return *kept;
}

std::int64_t SpillDatabase::intern(std::string_view bytes) {
  PreparedStatement& insert = statement("INSERT INTO interned (bytes) VALUES (?) ON CONFLICT DO NOTHING");
  insert.bindBlob(1, bytes);
  insert.run();
  PreparedStatement& find = statement("SELECT number FROM interned WHERE bytes = ?");
  find.bindBlob(1, bytes);
  std::int64_t number = 0;
  find.run([&](const SQLCursor& row) { number = *row.intValue(0); });
  return number;
}

std::string SpillDatabase::interned(std::int64_t number) {
  PreparedStatement& find = statement("SELECT bytes FROM interned WHERE number = ?");
  find.bind(1, number);
  std::string bytes;
  find.run([&](const SQLCursor& row) { bytes = *row.blob(0); });
  return bytes;
}

}  // namespace pendrel::AgentLogs
