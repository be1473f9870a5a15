// AgentLogs' activity spans: the idle gap, turn starts, single moments and the representative.
#include "core/agents/active_spans.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

using AgentLogs::Activity;

Activity at(std::int64_t ms, bool startsTurn = false, const char* session = nullptr) {
  Activity activity{ms, startsTurn, nullptr};
  if (session != nullptr) activity.context = std::make_shared<const Activity::Context>(Activity::Context{session, std::nullopt, {}});
  return activity;
}

struct SpanForm {
  std::int64_t start;
  std::int64_t end;
  std::string session;
  friend bool operator==(const SpanForm&, const SpanForm&) = default;
};

std::vector<SpanForm> spans(std::vector<Activity> activities) {
  std::vector<SpanForm> result;
  for (const auto& span : AgentLogs::activeSpans(std::move(activities))) {
    result.push_back({span.start, span.end, span.activity.context ? span.activity.context->session : "-"});
  }
  return result;
}

TEST(ActiveSpansTest, Cases) {
  struct Case {
    std::string name;
    std::vector<Activity> activities;
    std::vector<SpanForm> spans;
  };
  const Case cases[] = {
      {"gaps up to the idle gap join", {at(0), at(100000), at(400000)}, {{0, 400000, "-"}}},
      {"one millisecond more splits into single moments", {at(0), at(300001)}, {}},
      {"exactly the idle gap", {at(0), at(300000)}, {{0, 300000, "-"}}},
      {"a turn start opens a new span", {at(0), at(5000, false, "a"), at(5010, true), at(9000, false, "b")},
       {{0, 5000, "a"}, {5010, 9000, "b"}}},
      {"the last activity with a context represents", {at(0, false, "a"), at(10, false, "b"), at(20)},
       {{0, 20, "b"}}},
      {"moments sharing one time are dropped", {at(7, false, "a"), at(7, false, "b")}, {}},
      {"out of order, equal times keep input order", {at(50, false, "late"), at(0), at(50, false, "first")},
       {{0, 50, "first"}}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(spans(c.activities), c.spans) << c.name;
}

}  // namespace
}  // namespace pendrel
