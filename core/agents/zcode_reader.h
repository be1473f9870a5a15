// Harnesses: the ZCode usage database reader, one usage entry per completed model call.
#pragma once

#include <string>
#include <vector>

#include "core/agents/import.h"

namespace pendrel::Harnesses {

// The completed calls of model_usage with their session's folder. Throws
// "Unrecognized ZCode database schema" without the required columns of
// model_usage and session, and the errors of reading the database.
std::vector<ImportItem> zcodeEntries(const std::string& path, ImportStats& stats);

}  // namespace pendrel::Harnesses
