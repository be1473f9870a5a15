// Harnesses: the Codebuff chat reader, one chat's messages to usage entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/agents/harness_values.h"
#include "core/agents/import.h"

namespace pendrel::Harnesses {

// The token figures of one usage object.
struct CodebuffUsage {
  H::Counts counts;
  std::int64_t total = 0;

  // {"input", "cached", "cache_write", "output", "total"}.
  JSON json() const;
  bool any() const { return counts.any() || total != 0; }
};

// The usage object's figures in whichever naming style it uses, and its
// model; nothing for a value that is not an object with members.
std::optional<std::pair<CodebuffUsage, std::optional<std::string>>> codebuffUsage(const JSON& value);
// The time a chat folder's name gives ("2025-06-01T12-30-45.000Z"), if any.
std::optional<std::int64_t> codebuffChatStart(const std::string& folderName);
// The usage entries of one "chat-messages.json", in message order. Throws
// what json() throws.
std::vector<ImportItem> codebuffEntries(const std::string& path, ImportStats& stats);

}  // namespace pendrel::Harnesses
