// H: read-only access to an agent's own SQLite file, always inside a transaction that is rolled back.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/ledger/database.h"

namespace pendrel::H {

// Opens the file (resolved against the current folder) read-only with a
// 2-second busy time-out, as `opening` says, runs "BEGIN", the body (with
// ValueLengths' value_bytes() on the connection) and
// "ROLLBACK" (whose own error is ignored, also when the body throws). Errors
// of `opening`, of opening, "BEGIN" and the body are thrown, and an
// EngineError when a file opened as unchanging changed meanwhile. No file is
// created or removed beside the file.
void readSnapshot(const std::string& path, const std::function<void(Database&)>& body);
// Every row of the query with its bound values.
std::vector<Row> sqliteRows(const std::string& path, const std::string& sql, const SQLParameters& values = {});
// The same, each row handed to `visit` as it is read and none held after.
void sqliteEach(const std::string& path, const std::string& sql, const SQLParameters& values,
                const std::function<void(Row&&)>& visit);
// Two result columns for a query of a snapshot: the length in bytes of the
// table's column (its rowid read through `alias`, the table's name in the
// query when empty), named bytesColumn(column), learnt without reading the
// value; then the column itself under its own name, NULL when it is longer
// than `limit` bytes. A reader checks the length first (ReadBudget::checkValue
// or pastLimit): SQLite leaves a value past the limit out of the row, so a
// huge one is never held whole.
std::string sizedColumn(std::string_view table, std::string_view column, std::uint64_t limit,
                        std::string_view alias = {});
std::string bytesColumn(std::string_view column);
// Table name as stored -> its column names.
std::map<std::string, std::set<std::string>> sqliteTables(const std::string& path);

}  // namespace pendrel::H
