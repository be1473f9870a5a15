// Handover: passing batches and outcomes from the readers of files to the writer.
#include "core/agents/file_handover.h"

#include <utility>

#include "core/agents/log_records.h"

namespace pendrel::Sync {

void Handover::give(std::size_t file, std::vector<ImportItem> batch, const Wait& wait) {
  std::unique_lock guard(lock_);
  if (closed_) throw Log::Stopped();
  given_[file] = std::move(batch);
  changed_.notify_all();
  const auto taken = [&] { return closed_ || !given_.contains(file); };
  if (!taken()) {
    guard.unlock();
    wait([&] {
      std::unique_lock waiting(lock_);
      changed_.wait(waiting, taken);
    });
    guard.lock();
  }
  if (closed_) throw Log::Stopped();
}

void Handover::end(std::size_t file, std::optional<FileOutcome> outcome) {
  {
    const std::lock_guard guard(lock_);
    ended_.emplace(file, std::move(outcome));
  }
  changed_.notify_all();
}

Handover::Found Handover::take(std::size_t file, std::vector<ImportItem>& batch, std::optional<FileOutcome>& outcome,
                               std::optional<Clock::time_point> until) {
  std::unique_lock guard(lock_);
  const auto found = [&] { return given_.contains(file) || ended_.contains(file); };
  if (until) {
    if (!changed_.wait_until(guard, *until, found)) return Found::none;
  } else {
    changed_.wait(guard, found);
  }
  if (const auto given = given_.find(file); given != given_.end()) {
    batch = std::move(given->second);
    given_.erase(given);
    guard.unlock();
    changed_.notify_all();
    return Found::batch;
  }
  const auto ended = ended_.find(file);
  outcome = std::move(ended->second);
  ended_.erase(ended);
  return Found::ended;
}

void Handover::close() {
  {
    const std::lock_guard guard(lock_);
    closed_ = true;
  }
  changed_.notify_all();
}

}  // namespace pendrel::Sync
