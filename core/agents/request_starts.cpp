// RequestStarts: the map of start times, moved to the spill database past its bound.
#include "core/agents/request_starts.h"

namespace pendrel::AgentLogs {
namespace {

// What a map entry costs beside its id's bytes: its node, its bucket and the string.
constexpr std::size_t entryBytes = 96;

}  // namespace

RequestStarts::RequestStarts(SpillDatabase& spill, std::size_t heldBytes) : spill_(spill), bound_(heldBytes) {}

void RequestStarts::set(std::string_view id, std::int64_t at) {
  empty_ = false;
  if (spilled_) {
    setSpilled(id, at);
    return;
  }
  const auto [entry, added] = held_.insert_or_assign(std::string(id), at);
  if (added) heldBytes_ += entry->first.capacity() + entryBytes;
  if (heldBytes_ > bound_) spillHeld();
}

std::optional<std::int64_t> RequestStarts::find(std::string_view id) {
  if (!spilled_) {
    const auto found = held_.find(std::string(id));
    if (found == held_.end()) return std::nullopt;
    return found->second;
  }
  PreparedStatement& find = spill_.statement("SELECT at FROM starts WHERE id = ?");
  find.bindBlob(1, id);
  std::optional<std::int64_t> at;
  find.run([&](const SQLCursor& row) { at = row.intValue(0); });
  return at;
}

void RequestStarts::spillHeld() {
  spill_.db().script("CREATE TABLE starts (id BLOB PRIMARY KEY, at INTEGER) WITHOUT ROWID");
  spilled_ = true;
  for (const auto& [id, at] : held_) setSpilled(id, at);
  held_ = {};
  heldBytes_ = 0;
}

void RequestStarts::setSpilled(std::string_view id, std::int64_t at) {
  PreparedStatement& set =
      spill_.statement("INSERT INTO starts VALUES (?, ?) ON CONFLICT (id) DO UPDATE SET at = excluded.at");
  set.bindBlob(1, id);
  set.bind(2, at);
  set.run();
}

}  // namespace pendrel::AgentLogs
