// Focus recovery and classification: closing blocks a stopped recorder left open, and the user's decisions on blocks.
#pragma once

#include <optional>
#include <string>

#include "core/engine/ledger/database.h"

namespace pendrel::Focus {

// Closes every open block, keeping the end of its last checkpoint.
void closeInterrupted(Database& db);

// Puts one closed block into a project, among the ignored blocks, or back to
// review (no project, not ignored), and drops its rule match. The id is used
// as given. Throws EngineError::notFound "Unknown project: <name>" and
// EngineError::conflict when the block is open or missing.
void classify(Database& db, const std::string& id, const std::optional<std::string>& project, bool ignored);

}  // namespace pendrel::Focus
