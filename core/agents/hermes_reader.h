// Harnesses: the Hermes Agent state database reader, one usage entry per session, and the select list of optional columns.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/agents/column_bounds.h"
#include "core/agents/import.h"
#include "core/engine/ledger/sql_row.h"

namespace pendrel::Harnesses {

// The wanted columns joined by ", ", each one the table lacks as "NULL AS
// <name>", each one it has as `present` gives it (its name when empty).
std::string optionalColumns(const std::set<std::string>& available, const std::vector<std::string>& wanted,
                            const std::function<std::string(const std::string&)>& present = {});
// What sessionRows reads: "SELECT <required>, <optional> FROM sessions"
// with the rows whose `nonBlank` column is neither NULL nor blank. Each
// column is read through H::boundedColumn() with H::nameBound unless
// `bounds` gives its own (a document is bounded by the read budget).
struct SessionQuery {
  std::vector<std::string> required;
  std::vector<std::string> optional;
  std::string nonBlank;
  std::map<std::string, H::Bound> bounds;
  std::string unrecognized;
};
// Hands `visit` the rows one at a time, each optional column the table lacks
// as NULL. A row with a required column past its bound is left out, an
// optional one past it is read as NULL, each with a warning naming the
// database and the row in `stats`. Throws EngineError::invalid with
// `unrecognized` when the table or a required column is missing, and the
// errors of reading the database.
void sessionRows(const std::string& path, ImportStats& stats, const SessionQuery& query,
                 const std::function<void(const Row&)>& visit);
// One usage entry per session with a model. Throws "Unrecognized Hermes
// database schema" without sessions(id, model, started_at), and the errors
// of reading the database.
std::vector<ImportItem> hermesEntries(const std::string& path, ImportStats& stats);

}  // namespace pendrel::Harnesses
