// StagedItems: the items of one long file, kept outside memory and off the ledger while the file is still read.
#pragma once

#include <cstdint>
#include <vector>

#include "core/agents/import.h"
#include "core/agents/spill_database.h"

namespace pendrel::Sync {

// A long file reaches the writer in batches long before its read ends, and
// only a file read whole may reach the ledger: its items wait here meanwhile,
// in a table of a SpillDatabase, so neither memory nor the ledger's write
// lock grows with the file. Rate limits, one per file at most, stay in memory.
class StagedItems {
 public:
  // Gives items back `chunk` at a time.
  explicit StagedItems(std::size_t chunk = 4096);

  // Throws SQLiteError when the temporary folder cannot take the item.
  void add(const ImportItem& item);
  // The items added, in order, one per call: each stays until the next call;
  // nothing after the last.
  const ImportItem* next();

 private:
  void readChunk();

  AgentLogs::SpillDatabase spill_;
  std::size_t chunk_;
  std::vector<ImportItem::Limits> limits_;
  bool made_ = false;
  // The items read back, the next one's place among them, and the last staged row read.
  std::vector<ImportItem> read_;
  std::size_t at_ = 0;
  std::int64_t lastRow_ = 0;
};

}  // namespace pendrel::Sync
