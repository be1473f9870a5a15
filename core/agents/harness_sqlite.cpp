// H: the read-only snapshot of an agent database, its rows and its table map.
#include "core/agents/harness_sqlite.h"

#include <algorithm>

#include "core/agents/agent_database.h"
#include "core/agents/harness_files.h"
#include "core/agents/log_files.h"
#include "core/engine/base/error.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/value_lengths.h"

namespace pendrel::H {
namespace {

void rollback(Database& db) {
  try {
    db.script("ROLLBACK");
  } catch (const SQLiteError&) {
  }
}

}  // namespace

void readSnapshot(const std::string& path, const std::function<void(Database&)>& body) {
  const std::string file = Values::resolvedPath(path);
  const bool unchanging = opening(file) == Opening::unchanging;
  // Without locks only an unchanged file proves that what was read is whole.
  const std::string before = unchanging ? Log::signature(file) : std::string();
  {
    Database db = Database::readOnly(file, 2, unchanging);
    db.script("BEGIN");
    try {
      const ValueLengths lengths(db);
      body(db);
    } catch (...) {
      rollback(db);
      throw;
    }
    rollback(db);
  }
  if (unchanging && Log::signature(file) != before) throw EngineError::invalid(name(file) + " changed while it was read");
}

std::vector<Row> sqliteRows(const std::string& path, const std::string& sql, const SQLParameters& values) {
  std::vector<Row> rows;
  readSnapshot(path, [&](Database& db) { rows = db.query(sql, values); });
  return rows;
}

void sqliteEach(const std::string& path, const std::string& sql, const SQLParameters& values,
                const std::function<void(Row&&)>& visit) {
  readSnapshot(path, [&](Database& db) { db.forEach(sql, values, visit); });
}

std::string sizedColumn(std::string_view table, std::string_view column, std::uint64_t limit, std::string_view alias) {
  const std::string length = ValueLengths::sql(table, column, alias);
  const std::string value = std::string(alias.empty() ? table : alias) + "." + std::string(column);
  return length + " AS " + bytesColumn(column) + ", CASE WHEN " + length + " <= " + std::to_string(limit) + " THEN " +
         value + " END AS " + std::string(column);
}

std::string bytesColumn(std::string_view column) { return std::string(column) + "_bytes"; }

std::map<std::string, std::set<std::string>> sqliteTables(const std::string& path) {
  std::map<std::string, std::set<std::string>> tables;
  readSnapshot(path, [&](Database& db) {
    for (const Row& table : db.query("SELECT name FROM sqlite_master WHERE type = 'table'")) {
      const auto name = table["name"].stringValue();
      if (!name) continue;
      std::string unquoted = *name;
      std::erase(unquoted, '"');
      std::set<std::string>& columns = tables[*name];
      for (const Row& column : db.query("PRAGMA table_info(\"" + unquoted + "\")")) {
        if (auto text = column["name"].stringValue()) columns.insert(std::move(*text));
      }
    }
  });
  return tables;
}

}  // namespace pendrel::H
