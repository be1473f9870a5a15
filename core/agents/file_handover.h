// Handover: what the readers of files pass to the writer, which stores one file at a time: batches of long files, then each file's outcome.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/agents/import.h"
#include "core/agents/sync.h"

namespace pendrel::Sync {

// Files are numbered in the order the writer takes them. A reader hands over
// a batch and waits until the writer has taken it, so each file holds at most
// the batch handed over and the one it is making. The writer takes batches of
// the file it is on only; a reader of a later file waits until the writer
// comes to it. The outcome comes here too: the writer then need not wait for
// the reader's thread to pass it back another way.
class Handover {
 public:
  using Clock = std::chrono::steady_clock;
  // How a reader waits: it runs the given wait, perhaps lending its thread's place meanwhile.
  using Wait = std::function<void(const std::function<void()>& wait)>;
  // What the writer finds for its file: a batch, the end of the file's
  // batches (with its outcome, holding the last items, unless the read
  // failed outside the reader), or nothing yet.
  enum class Found { batch, ended, none };

  // Reader of file `file`: hands the batch over and waits until it is taken.
  // Throws Stopped once the handover is closed.
  void give(std::size_t file, std::vector<ImportItem> batch, const Wait& wait);
  // Reader of file `file`: no batch follows; the file's outcome, or nothing
  // when its read failed in a way its outcome cannot tell.
  void end(std::size_t file, std::optional<FileOutcome> outcome);

  // Writer: takes the next batch of file `file`, or its outcome at its end,
  // waiting at most until `until` (without it, as long as it takes).
  Found take(std::size_t file, std::vector<ImportItem>& batch, std::optional<FileOutcome>& outcome,
             std::optional<Clock::time_point> until);
  // Writer: the import ends; readers waiting or giving later stop.
  void close();

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  // The batch each file has handed over and the writer has not taken.
  std::unordered_map<std::size_t, std::vector<ImportItem>> given_;
  std::unordered_map<std::size_t, std::optional<FileOutcome>> ended_;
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
