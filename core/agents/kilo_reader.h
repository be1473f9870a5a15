// Harnesses: the Kilo message database reader, one usage entry per assistant message with tokens.
#pragma once

#include <string>
#include <vector>

#include "core/agents/import.h"
#include "core/engine/ledger/sql_value.h"

namespace pendrel::Harnesses {

// A session id's key in which the integer 12 and the real 12.0 agree
// ("n:12") and the text 12 does not ("v:12").
std::string sqlKey(const SQLValue& value);
// The usage entries of the message documents, the folder taken from the
// session table when a message names none. Throws "Unrecognized Kilo
// database schema" without message(id, session_id, data), the errors
// of reading the database, and a Log::FileError for a document that could
// take more than the read budget (checked by its length before it is read).
std::vector<ImportItem> kiloEntries(const std::string& path, ImportStats& stats);

}  // namespace pendrel::Harnesses
