// KeptRows: values by id, a later value of an id replacing the earlier, given back in the order the ids came.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/agents/spill_database.h"

namespace pendrel::AgentLogs {

// Held in memory up to about `heldBytes`, then in a table of the
// SpillDatabase, so a file of millions of rows costs a bounded amount of
// memory. Each KeptRows of one SpillDatabase names its own table.
class KeptRows {
 public:
  KeptRows(SpillDatabase& spill, std::size_t heldBytes, std::string table = "kept_rows");

  void put(std::string_view id, std::string_view value);
  // Forgets every id and value.
  void clear();
  // The ids kept.
  std::size_t size() const { return count_; }
  // Each id once with its last value, in the order the ids first came.
  void forEach(const std::function<void(std::string_view id, std::string_view value)>& visit);

 private:
  void spillHeld();
  // Empties the memory side.
  void forgetHeld();
  // Whether the id is new.
  bool putSpilled(std::string_view id, std::string_view value);

  SpillDatabase& spill_;
  std::size_t bound_;
  std::string table_;
  std::string insert_;
  std::string update_;
  bool spilled_ = false;
  std::size_t count_ = 0;
  std::vector<std::string> values_;
  std::unordered_map<std::string, std::size_t> places_;
  std::vector<const std::string*> ids_;
  std::size_t heldBytes_ = 0;
};

}  // namespace pendrel::AgentLogs
