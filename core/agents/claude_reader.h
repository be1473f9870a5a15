// AgentLogs: the Claude Code session reader, one transcript's records to usage rows, advisor rows and runtime estimates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/agents/import.h"
#include "core/agents/log_records.h"
#include "core/agents/log_values.h"
#include "core/engine/base/json_filter.h"

namespace pendrel::AgentLogs {

// The import items of one transcript: per request key one usage entry (the
// largest counts any copy of the request showed), each preceded by its
// request window estimate when an "api-request" record gave its start; the
// advisor rows after them. A transcript without "api-request" records gets
// active-session estimates in front instead. Throws only what reading the
// records throws.
std::vector<ImportItem> claudeEntries(Log::Records& records, const std::string& fileID);
// The same items, with each kind of state held to about `heldBytes` in memory.
std::vector<ImportItem> claudeEntriesWithin(Log::Records& records, const std::string& fileID, std::size_t heldBytes);
// The same items handed to the sink as they are made.
void claudeEntriesTo(Log::Records& records, const std::string& fileID, const ItemSink& sink);
// The members of a transcript record that claudeEntries reads; records
// parsed through it give the same items.
const JSONFilter& claudeKeys();

// A user record that a human typed: not meta, not a compaction summary, no
// tool result, and content that is text or an array without tool_result blocks.
bool humanPrompt(JSONView record);

// cache_write_1h, reasoning, web_searches, tier and recorded_usd of a usage
// object and the record it came from.
struct ClaudeDetail {
  std::int64_t cacheWrite1h = 0;
  std::int64_t reasoning = 0;
  std::int64_t webSearches = 0;
  SQLValue tier;
  SQLValue recordedUSD;
};
ClaudeDetail claudeDetail(JSONView usage, JSONView record);

// The detail and request columns reset on a runtime row derived from a usage row.
const Log::Columns& noDetail();

}  // namespace pendrel::AgentLogs
