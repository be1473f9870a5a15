// Harnesses: the Gemini CLI reader, chat histories (a JSON document or JSON lines) to usage rows per model reply, else per model of the session stats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/agents/harness_values.h"
#include "core/agents/import.h"
#include "core/engine/base/json.h"

namespace pendrel::Harnesses {

// A token category and the keys that may carry it, tried in order.
struct GeminiKey {
  std::string category;
  std::vector<std::string> keys;
};
// input, output, cached, thoughts, tool.
const std::vector<GeminiKey>& geminiKeys();

// The figures of one reply or of one model's stats.
struct GeminiTokens {
  // input holds the uncached prompt plus the tool tokens.
  H::Counts counts;
  // The thoughts (reasoning) tokens.
  std::int64_t extra = 0;
  // The stated total, else the computed sum.
  std::int64_t total = 0;
};

// The figures of a token object; nothing when it is not an object or has no
// members. `message`: a reply's tokens, whose cached part leaves the input
// only when the stated total counts it there; stats always take it out.
std::optional<GeminiTokens> geminiTokens(const JSON& tokens, bool message);
// (model name, figures) of a stats record: per model, else the whole stats
// under the model current at the record ("unknown" without one).
std::vector<std::pair<std::string, GeminiTokens>> geminiStats(const JSON& record, const std::optional<std::string>& model);

// The usage rows of a ".json" chat document or of a JSON-lines history:
// one per model reply, or the stats rows when the file has no reply.
// Rethrows file and parse errors. The rows go to the sink once the file is
// read, since its last session id keys them all.
void geminiEntriesTo(const std::string& path, ImportStats& stats, const ItemSink& sink);
// The same, with the replies and the stats rows each held to about
// `heldBytes` in memory and the rest in a temporary file.
void geminiEntriesWithin(const std::string& path, ImportStats& stats, const ItemSink& sink, std::size_t heldBytes);
// The same rows, all at once.
std::vector<ImportItem> geminiEntries(const std::string& path, ImportStats& stats);

}  // namespace pendrel::Harnesses
