// Day billing spans: the day's billed blocks of your time ("you") and of agent time ("ai"), with amounts and lanes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/base/json.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/entry.h"

namespace pendrel::Billing {

// Human spans at most this far apart (10 minutes) form one block.
inline constexpr std::int64_t humanSpanGap = 600000;
// Agent spans at most this far apart (20 minutes) form one block.
inline constexpr std::int64_t agentSpanGap = 1200000;
// A block reuses a lane only when it starts at least this long (20 minutes)
// after the lane's last block ended.
inline constexpr std::int64_t laneClearance = 1200000;

// One billed block. Its bounds span the whole group, gaps included; the
// billed time counts only covered time (for agents, summed over threads).
struct Block {
  std::string project;
  std::optional<std::string> client;
  std::int64_t startedAt = 0;
  std::int64_t endedAt = 0;
  std::int64_t billedMillis = 0;
  // Agent threads active in the block; absent on "you" blocks.
  std::optional<std::int64_t> threads;
  // The effective agent mode; absent on "you" blocks.
  std::optional<std::string> agentMode;
  // Money text of the block's charge; absent when no rate applies.
  std::optional<std::string> amount;
  std::int64_t lane = 0;

  // {"project", "client", "started_at", "ended_at", "billed_millis",
  // "threads" and "agent_mode" only when set, "amount", "lane"}.
  JSON json() const;
};

// The blocks in the order given, each with the first lane that is clear of
// it, visiting them by start and then by project name.
std::vector<Block> packed(std::vector<Block> blocks);
// {"you": [...], "ai": [...]} of the entries of billable projects, each list
// in project order (first appearance) and time order within a project; lanes
// are packed per list. Throws the ledger's errors of reading the terms.
JSON daySpans(Database& db, const std::vector<Entry>& entries);

}  // namespace pendrel::Billing
