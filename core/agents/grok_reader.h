// Harnesses: the Grok Build reader: completed turns of a session's updates log, per model, with the session summary beside it.
#pragma once

#include <string>
#include <vector>

#include "core/agents/import.h"

namespace pendrel::Harnesses {

// The name with its %XX escapes decoded; the name unchanged when an escape
// is malformed or the result is not UTF-8.
std::string percentDecoded(const std::string& name);
// The usage rows of one updates.jsonl, in file order and by model name within a turn.
std::vector<ImportItem> grokEntries(const std::string& path, ImportStats& stats);
// The same rows handed to the sink as each turn is read.
void grokEntriesTo(const std::string& path, ImportStats& stats, const ItemSink& sink);

}  // namespace pendrel::Harnesses
