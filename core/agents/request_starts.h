// RequestStarts: the start times a transcript's "api-request" records give, by request id.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/agents/spill_database.h"

namespace pendrel::AgentLogs {

// Held in memory up to about `heldBytes`, then in a SpillDatabase, so a file
// of millions of ids costs a bounded amount of memory.
class RequestStarts {
 public:
  RequestStarts(SpillDatabase& spill, std::size_t heldBytes);

  // A later time for the same id replaces the earlier one.
  void set(std::string_view id, std::int64_t at);
  std::optional<std::int64_t> find(std::string_view id);
  bool empty() const { return empty_; }

 private:
  void spillHeld();
  void setSpilled(std::string_view id, std::int64_t at);

  SpillDatabase& spill_;
  std::size_t bound_;
  bool empty_ = true;
  bool spilled_ = false;
  std::unordered_map<std::string, std::int64_t> held_;
  std::size_t heldBytes_ = 0;
};

}  // namespace pendrel::AgentLogs
