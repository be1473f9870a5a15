// KeptRows: rows by id, a later row of an id replacing the earlier, given back in the order the ids came.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/agents/import_row.h"
#include "core/agents/spill_database.h"

namespace pendrel::AgentLogs {

// Held in memory up to about `heldBytes`, then in a SpillDatabase, so a file
// of millions of rows costs a bounded amount of memory.
class KeptRows {
 public:
  KeptRows(SpillDatabase& spill, std::size_t heldBytes);

  void put(std::string_view id, ImportRow row);
  // Each row once, in the order its id first came; the rows are moved out.
  void forEach(const std::function<void(ImportRow&&)>& visit);

 private:
  void spillHeld();
  void putSpilled(std::string_view id, const ImportRow& row);

  SpillDatabase& spill_;
  std::size_t bound_;
  bool spilled_ = false;
  std::vector<ImportRow> rows_;
  std::unordered_map<std::string, std::size_t> places_;
  std::vector<const std::string*> ids_;
  std::size_t heldBytes_ = 0;
};

}  // namespace pendrel::AgentLogs
