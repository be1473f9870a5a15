// AgentLogs: the Codex session reader, one rollout's records to usage rows per turn, runtime rows, removals of older ids and the last rate limits.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/agents/import.h"
#include "core/agents/log_records.h"
#include "core/engine/base/json_filter.h"

namespace pendrel::AgentLogs {

// A request whose prompt reaches this many tokens is stored as an entry of its own.
inline constexpr std::int64_t longPromptTokens = 100000;
// Codex service tier -> ledger tier; tiers that map to nothing leave the tier empty.
const std::map<std::string, std::optional<std::string>>& codexTiers();

// False for "", "session" and ids beginning with "at-": entries of such
// turns carry the session in their ids.
bool realTurn(const std::string& turn);

// The import items of one rollout: per turn its long-prompt entries, its
// per-model-and-tier usage rows and the removals of the ids the same usage
// had under earlier layouts; then the "turn elapsed" runtime rows and their
// removals; then the last rate-limit snapshot. Throws only what reading the
// records throws.
std::vector<ImportItem> codexEntries(Log::Records& records, const std::string& fileID);
// The same items handed to the sink as they are made.
void codexEntriesTo(Log::Records& records, const std::string& fileID, const ItemSink& sink);
// The members of a rollout record that codexEntries reads; records parsed
// through it give the same items.
const JSONFilter& codexKeys();

}  // namespace pendrel::AgentLogs
