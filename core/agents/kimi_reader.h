// Harnesses: the Kimi wire log reader: status updates and per-turn usage records to usage rows.
#pragma once

#include <string>
#include <vector>

#include "core/agents/import.h"

namespace pendrel::Harnesses {

// The usage rows of one wire.jsonl under …/sessions/<A>/<B>/, in line order;
// none for a path without two components after its last "sessions".
std::vector<ImportItem> kimiEntries(const std::string& path, ImportStats& stats);
// The same rows handed to the sink as they are read.
void kimiEntriesTo(const std::string& path, ImportStats& stats, const ItemSink& sink);

}  // namespace pendrel::Harnesses
