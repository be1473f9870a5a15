// Harnesses: the Cline task reader, a task's shown messages or a command-line session's messages to usage entries.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/agents/import.h"

namespace pendrel::Harnesses {

// The usage entries of one file, one per model request: "ui_messages.json"
// in the task shape, any other name in the command-line shape. Throws what
// json() throws.
std::vector<ImportItem> clineEntries(const std::string& path, ImportStats& stats);
// The model named by the member of the model info; nothing for "unknown" in any case.
std::optional<std::string> clineModel(const JSON& modelInfo, const char* member);

}  // namespace pendrel::Harnesses
