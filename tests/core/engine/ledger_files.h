// Test helpers over ledger files: loading old-schema fixtures, and printing shapes and rows.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "core/engine/ledger/database.h"

namespace pendrel::testing {

// Writes the SQL fixture tests/fixtures/ledgers/<name> into a new file at path.
inline void writeFixture(const std::string& name, const std::string& path) {
  std::ifstream file(std::string(PENDREL_FIXTURES_DIR) + "/ledgers/" + name);
  if (!file) throw std::runtime_error("missing fixture " + name);
  std::stringstream text;
  text << file.rdbuf();
  Database(path).script(text.str());
}

// The rows of a query as one line of JSON arrays.
inline std::string rows(Database& db, const std::string& sql) {
  JSON::Array all;
  for (const auto& row : db.query(sql)) {
    JSON::Array values;
    for (const auto& value : row.values) values.push_back(value.json());
    all.emplace_back(std::move(values));
  }
  return JSON(std::move(all)).pythonText(std::nullopt);
}

// Every table's columns, indexes and foreign keys, as SQLite reports them.
inline std::string shape(Database& db) {
  std::string text;
  for (const auto& table : db.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
    const std::string name = *table[0].stringValue();
    text += name + "\n  columns " + rows(db, "PRAGMA table_info(" + name + ")");
    text += "\n  indexes " + rows(db, "SELECT name, \"unique\", partial FROM pragma_index_list('" + name + "') ORDER BY name");
    text += "\n  keys " + rows(db, "PRAGMA foreign_key_list(" + name + ")") + "\n";
  }
  return text;
}

}  // namespace pendrel::testing
