// BlockQueue: pending blocks by id, cut into deliveries of at most a thousand.
#include "app/recorder/core/block_queue.h"

#include <algorithm>

#include "app/model/core/ledger.h"

namespace pendrel {

void BlockQueue::add(std::vector<FocusBlock> blocks) {
  for (FocusBlock& block : blocks) {
    std::string key = block.id.text();
    pending_.insert_or_assign(std::move(key), std::move(block));
  }
}

const FocusBlock* BlockQueue::find(const UUID& id) const {
  const auto found = pending_.find(id.text());
  return found == pending_.end() ? nullptr : &found->second;
}

std::vector<FocusBlock> BlockQueue::takeBatch() {
  std::vector<FocusBlock> batch;
  batch.reserve(std::min(batchLimit, pending_.size()));
  while (!pending_.empty() && batch.size() < batchLimit) {
    auto node = pending_.extract(pending_.begin());
    batch.push_back(std::move(node.mapped()));
  }
  return batch;
}

void BlockQueue::putBack(std::vector<FocusBlock> batch) {
  for (FocusBlock& block : batch) {
    std::string key = block.id.text();
    pending_.try_emplace(std::move(key), std::move(block));
  }
}

std::string BlockQueue::failureText(const std::exception_ptr& failure) {
  return "Couldn’t save activity. " + Ledger::failureDescription(failure);
}

}  // namespace pendrel
