// ActivityStore: a transcript's moments of activity, kept until their spans are made.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/agents/active_spans.h"
#include "core/agents/spill_database.h"

namespace pendrel::AgentLogs {

// Held in memory up to about `heldBytes`, then in a SpillDatabase, so a file
// of millions of moments costs a bounded amount of memory; both give the
// spans activeSpans gives.
class ActivityStore {
 public:
  ActivityStore(SpillDatabase& spill, std::size_t heldBytes);

  void add(Activity activity);
  // Drops every moment and keeps none added later, for a file whose spans
  // turned out not to be needed.
  void forget();
  // The spans of the moments, by start.
  void forEachSpan(const std::function<void(const Span&)>& visit);

 private:
  void spillHeld();
  void addSpilled(const Activity& activity);
  std::int64_t contextNumber(const std::shared_ptr<const Activity::Context>& context);

  SpillDatabase& spill_;
  std::size_t bound_;
  bool forgotten_ = false;
  bool spilled_ = false;
  std::vector<Activity> held_;
  std::size_t contextBytes_ = 0;
  // The context last written to the spill database and its number there.
  std::shared_ptr<const Activity::Context> lastContext_;
  std::int64_t lastNumber_ = 0;
};

}  // namespace pendrel::AgentLogs
