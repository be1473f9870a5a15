// Handover: the item batches of long files passed from their readers to the writer, which stores one file at a time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/agents/import.h"

namespace pendrel::Sync {

// Files are numbered in the order the writer takes them. A reader hands over
// a batch and waits until the writer has taken it, so each file holds at most
// the batch handed over and the one it is making. The writer takes batches of
// the file it is on only; a reader of a later file waits until the writer
// comes to it.
class Handover {
 public:
  using Clock = std::chrono::steady_clock;
  // How a reader waits: it runs the given wait, perhaps lending its thread's place meanwhile.
  using Wait = std::function<void(const std::function<void()>& wait)>;
  // What the writer finds for its file: a batch, the end of the file's
  // batches (the rest comes with the file's outcome), or nothing yet.
  enum class Found { batch, ended, none };

  // Reader of file `file`: hands the batch over and waits until it is taken.
  // Throws Stopped once the handover is closed.
  void give(std::size_t file, std::vector<ImportItem> batch, const Wait& wait);
  // Reader of file `file`: no batch follows (its read ended, however it ended).
  void end(std::size_t file);

  // Writer: takes the next batch of file `file`, waiting for it or its end at
  // most until `until` (without it, as long as it takes).
  Found take(std::size_t file, std::vector<ImportItem>& batch, std::optional<Clock::time_point> until);
  // Writer: the import ends; readers waiting or giving later stop.
  void close();

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  // The batch each file has handed over and the writer has not taken.
  std::unordered_map<std::size_t, std::vector<ImportItem>> given_;
  std::unordered_set<std::size_t> ended_;
  bool closed_ = false;
};

// Closes the handover when it leaves its scope: on any way out of an import,
// before the readers are joined.
class HandoverClosing {
 public:
  explicit HandoverClosing(Handover& handover) : handover_(handover) {}
  ~HandoverClosing() { handover_.close(); }
  HandoverClosing(const HandoverClosing&) = delete;
  HandoverClosing& operator=(const HandoverClosing&) = delete;

 private:
  Handover& handover_;
};

}  // namespace pendrel::Sync
