// Harnesses: the DeepSeek Harness reader: a session's event log (plain or zstd) to usage rows, without what a seeded session replays.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/agents/import.h"

namespace pendrel::Harnesses {

// The usage rows of one session log, in file order; none when its first
// record is not the session header, or when a seeded log never ends its inherited part.
std::vector<ImportItem> dshEntries(const std::string& path, ImportStats& stats);
// The same rows handed to the sink once the log's end shows that they are the session's own.
void dshEntriesTo(const std::string& path, ImportStats& stats, const ItemSink& sink);
// The same, the rows held to about `heldBytes` in memory and the rest in a temporary file.
void dshEntriesWithin(const std::string& path, ImportStats& stats, const ItemSink& sink, std::size_t heldBytes);

}  // namespace pendrel::Harnesses
