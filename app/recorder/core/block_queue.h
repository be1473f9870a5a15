// BlockQueue: the blocks waiting for the ledger, at most one version of each.
#pragma once

#include <cstddef>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "app/recorder/core/focus_block.h"

namespace pendrel {

// Blocks are held by id, so a newer checkpoint or the closed version of a
// block replaces the one still waiting and only the latest is ever sent.
class BlockQueue {
 public:
  // The most blocks one `focus record` call takes.
  static constexpr std::size_t batchLimit = 1000;

  // Stores the blocks in order, each replacing a waiting block of its id.
  void add(std::vector<FocusBlock> blocks);

  bool empty() const { return pending_.empty(); }
  std::size_t size() const { return pending_.size(); }
  // The waiting version of a block, if any.
  const FocusBlock* find(const UUID& id) const;

  // Takes up to batchLimit waiting blocks out of the queue for one delivery.
  std::vector<FocusBlock> takeBatch();
  // Returns the blocks of a failed delivery, except those of which a newer
  // version arrived while it ran: the sent one must not overwrite it.
  void putBack(std::vector<FocusBlock> batch);

  // What the user sees when a delivery fails.
  static std::string failureText(const std::exception_ptr& failure);

 private:
  std::map<std::string, FocusBlock> pending_;
};

}  // namespace pendrel
