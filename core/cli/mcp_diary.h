// What a diary MCP connection tells its agent: the brief of its routine's project, or of every project.
#pragma once

#include <optional>
#include <string>

#include "core/cli/mcp_session.h"
#include "core/engine/ledger/database.h"

namespace pendrel::MCP {

// The project of a routine connection's routine; nothing for another
// connection or a routine the ledger does not hold.
std::optional<std::string> diaryProject(Database& db, const Options& options);
// The instructions of a diary connection: the per-project brief of the
// routine (MCP variant) or the all-projects brief, with the ledger's workday
// clock or, when that cannot be read, the default one. Nothing for another
// connection, or when the routine, its project or its brief cannot be read
// (`db` is null when the ledger could not be opened).
std::optional<std::string> diaryInstructions(Database* db, const Options& options);

}  // namespace pendrel::MCP
