// Harnesses: the Goose session database reader, one usage entry per session from its running totals.
#pragma once

#include <string>
#include <vector>

#include "core/agents/import.h"

namespace pendrel::Harnesses {

// One usage entry per session whose model configuration names a model.
// Throws "Unrecognized Goose database schema" without sessions(id,
// model_config_json, created_at), and the errors of reading the database.
std::vector<ImportItem> gooseEntries(const std::string& path, ImportStats& stats);

}  // namespace pendrel::Harnesses
