// FocusSession: turns the once-a-second stream of observations into activity blocks.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/recorder/core/focus_block.h"
#include "app/recorder/core/focus_observation.h"
#include "core/platform/uuid.h"

namespace pendrel {

// The time between two samples belongs to the state seen at the earlier one:
// a change seen at a sample closes the open block at that sample's instant,
// and the next block begins there. Blocks never span a pause of sampling, a
// jump of the wall clock, an idle stretch or a change of application, rule,
// GitHub page, client, Slack workspace, browser profile or detail place.
// A block that reaches the ledger's seven-day limit is closed and the same
// activity continues at once in a new block.
class FocusSession {
 public:
  // After this long without input the user counts as idle.
  static constexpr std::chrono::seconds idleLimit{120};

  // Block ids come from `newID`: random ones, unless a test wants them fixed.
  explicit FocusSession(std::function<UUID()> newID = UUID::random) : newID_(std::move(newID)) {}

  // Feeds one observation; returns the blocks it closed, in the order closed.
  std::vector<FocusBlock> observe(FocusObservation observation);
  // Forgets the previous observation and closes the open block; the next
  // observation starts afresh like the first one.
  std::vector<FocusBlock> stop();

  // The open block, for checkpoint copies; nothing between blocks.
  const std::optional<FocusBlock>& activeBlock() const { return activeBlock_; }

 private:
  // Credits [from, to] to the open block, opening one with the observation's
  // context when none is open; nothing under a millisecond is credited.
  void accrue(const ForegroundApp& app, const FocusObservation& observation,
              std::chrono::system_clock::time_point from, std::chrono::system_clock::time_point to,
              std::vector<FocusBlock>& closed);
  void close(std::vector<FocusBlock>& closed);
  bool placesDiffer(const FocusObservation& next);

  std::chrono::nanoseconds maxSampleGap_ = std::chrono::seconds(6);
  std::optional<FocusObservation> previous_;
  // The place of the previous observation's detail, once it was needed.
  std::optional<std::string> previousPlace_;
  std::optional<std::string> nextPlace_;
  std::optional<FocusBlock> activeBlock_;
  std::function<UUID()> newID_;
};

}  // namespace pendrel
