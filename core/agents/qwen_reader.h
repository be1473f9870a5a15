// Harnesses: the Qwen Code chat reader: assistant lines with usage metadata to usage rows.
#pragma once

#include <string>
#include <vector>

#include "core/agents/import.h"

namespace pendrel::Harnesses {

// The project of a chat file: the folder above "chats" (files in chats/archive included).
std::string qwenProject(const std::string& path);
// The usage rows of one chat file, in line order.
std::vector<ImportItem> qwenEntries(const std::string& path, ImportStats& stats);
// The same rows handed to the sink as they are read.
void qwenEntriesTo(const std::string& path, ImportStats& stats, const ItemSink& sink);

}  // namespace pendrel::Harnesses
