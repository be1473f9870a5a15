// Harnesses: the Hermes Agent state database reader, one usage entry per session, and the select list of optional columns.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/agents/import.h"
#include "core/engine/ledger/sql_row.h"

namespace pendrel::Harnesses {

// The wanted columns joined by ", ", each one the table lacks as "NULL AS <name>".
std::string optionalColumns(const std::set<std::string>& available, const std::vector<std::string>& wanted);
// The rows of "SELECT <required>, <optional> FROM sessions WHERE <filter>",
// each optional column the table lacks as NULL. Throws EngineError::invalid
// with `unrecognized` when the table or a required column is missing, and
// the errors of reading the database.
std::vector<Row> sessionRows(const std::string& path, const std::vector<std::string>& required,
                             const std::vector<std::string>& optional, const std::string& filter,
                             const std::string& unrecognized);
// One usage entry per session with a model. Throws "Unrecognized Hermes
// database schema" without sessions(id, model, started_at), and the errors
// of reading the database.
std::vector<ImportItem> hermesEntries(const std::string& path, ImportStats& stats);

}  // namespace pendrel::Harnesses
