// Focus recording: reading the recorder's activity block document and storing its blocks with their context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/engine/ledger/database.h"
#include "core/engine/base/json.h"

namespace pendrel::Focus {

// The last millisecond of the year 9999 (UTC): no recorded instant lies later.
inline constexpr std::int64_t maxStamp = 253402300799999;
// The most blocks one document may carry.
inline constexpr std::size_t maxBlocks = 1000;
// The longest block, seven days.
inline constexpr std::int64_t maxBlockMillis = 604800000;

// Where a block was seen: its Slack workspace and Chrome profile, each when known.
struct BlockContext {
  std::optional<std::string> slackWorkspaceID;
  std::optional<std::string> slackWorkspace;
  std::optional<std::string> chromeProfileID;

  friend bool operator==(const BlockContext&, const BlockContext&) = default;
};

// The context of a block object; nothing when all three keys are absent or
// null. Throws EngineError::invalid when a value is not a string or not in
// the form the Slack and Chrome readers recognise.
std::optional<BlockContext> blockContext(const JSON& block);

// Stores an activity block document (an array of up to 1000 block objects).
// Each block is validated whole, then inserted, or extended while it is still
// open and the same block; a closed or changed block is left as it is. Side
// rows (match, GitHub, client, context, details) are written only when the
// block row changed. Throws EngineError or SQLiteError at the first bad
// block; the caller's transaction then takes back the whole document.
void record(Database& db, const JSON& document);

}  // namespace pendrel::Focus
