// AgentLogs: spans of agent activity estimated from the moments a transcript records.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/agents/log_values.h"

namespace pendrel::AgentLogs {

// The largest silence that still keeps two moments in one span.
inline constexpr std::int64_t idleGapMillis = 300000;

// One moment of activity.
struct Activity {
  // What a runtime entry of the activity's span is built from.
  struct Context {
    std::string session;
    std::optional<std::string> model;
    // Shared with the records' other contexts of the same columns.
    std::shared_ptr<const Log::Columns> fields;
  };

  std::int64_t at = 0;
  // A human prompt: it always opens a new span.
  bool startsTurn = false;
  // None for moments that only mark time. Shared: a transcript's moments
  // mostly repeat the context of the one before.
  std::shared_ptr<const Context> context;
};

struct Span {
  std::int64_t start = 0;
  std::int64_t end = 0;
  // The last activity of the span with a context, else its first activity.
  Activity activity;
};

// The spans of the activities (in any order), by start: moments at most
// idleGapMillis apart join, a turn-starting moment opens a new span, and
// spans of a single instant are dropped.
std::vector<Span> activeSpans(std::vector<Activity> activities);

// The same spans from activities handed over already in order of time (ties
// in the order they came), each span handed on as it closes: for more
// activities than memory should hold at once.
class SpanBuilder {
 public:
  explicit SpanBuilder(std::function<void(const Span&)> closed) : closed_(std::move(closed)) {}

  void add(Activity activity);
  // Closes the last span; nothing may be added after.
  void finish();

 private:
  std::function<void(const Span&)> closed_;
  // The span still open, when `opened_`. (Not an optional: g++ 12 then
  // warns, wrongly, of its context read before it is set.)
  Span open_;
  bool opened_ = false;
};

}  // namespace pendrel::AgentLogs
