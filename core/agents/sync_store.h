// Sync: storing import items in order, the entries of many files through one statement.
#pragma once

#include <functional>

#include "core/agents/import.h"
#include "core/engine/ledger/database.h"

namespace pendrel::Sync {

// Stores items in the order they come: entries upserted (taking an inherited
// project), removals deleted, rate limits remembered. The entries go through
// one statement that reads them as it runs, since a statement run per row
// costs SQLite more than storing most rows does; the other items are applied
// on the same connection as the statement reaches them.
class ItemStore {
 public:
  explicit ItemStore(Database& db);

  // Stores items as `next` hands them over, until it hands over none. An
  // item must stay until the next one is asked for.
  void store(const std::function<const ImportItem*()>& next);

 private:
  class Rows;

  Database& db_;
  PreparedStatement insert_;
  PreparedStatement inheritedProject_;
  PreparedStatement remove_;
};

}  // namespace pendrel::Sync
