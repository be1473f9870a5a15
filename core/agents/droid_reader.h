// Harnesses: the Droid session reader, a session's settings file to one usage entry, and Droid's model names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/agents/import.h"

namespace pendrel::Harnesses {

// The session's one usage entry from "<id>.settings.json", the model taken
// from the transcript "<id>.jsonl" beside it when the settings name none.
// Throws what json() throws.
std::vector<ImportItem> droidEntries(const std::string& path, ImportStats& stats);
// The model name without "custom:", bracketed tags and trailing "-",
// lower-cased, with runs of "-", "." and white space as one "-".
std::string droidModel(const std::string& name);
// The model a transcript's first usable "Model:" names, within its first
// 501 lines; absent on any read error.
std::optional<std::string> droidSidecarModel(const std::string& path);

}  // namespace pendrel::Harnesses
