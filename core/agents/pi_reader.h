// Harnesses: the pi session reader, and the message rules that OpenClaw's transcripts share with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/agents/import.h"
#include "core/engine/base/json.h"

namespace pendrel::Harnesses {

// The model and provider a model change names; either may be absent.
struct ModelChange {
  std::optional<std::string> model;
  std::optional<std::string> provider;
};

// The file name up to its first ".jsonl" (s.jsonl.reset.1 gives s); the whole name without one.
std::string beforeJSONL(const std::string& path);
// What the record names when it is a model change ("model_change", or a "custom" "model-snapshot").
std::optional<ModelChange> modelChange(const JSON& record);
// The usage row of an assistant message with usage. The agent id is the
// row's provider; "pi" keys by a digest of the usage, any other agent by the
// session and the record's "id". `fallback` is the time when the record has none.
std::optional<ImportItem> piRecord(const std::string& agent, const JSON& record, const std::string& session,
                                   const std::optional<std::string>& folder, const std::optional<std::string>& model,
                                   const std::optional<std::string>& modelProvider,
                                   std::optional<std::int64_t> fallback);
// The usage rows of one pi session log, in file order.
std::vector<ImportItem> piEntries(const std::string& path, ImportStats& stats);
// The same rows handed to the sink as they are read.
void piEntriesTo(const std::string& path, ImportStats& stats, const ItemSink& sink);

}  // namespace pendrel::Harnesses
