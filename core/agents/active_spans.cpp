// AgentLogs: the span builder over sorted activities.
#include "core/agents/active_spans.h"

#include <algorithm>

namespace pendrel::AgentLogs {

std::vector<Span> activeSpans(std::vector<Activity> activities) {
  std::stable_sort(activities.begin(), activities.end(),
                   [](const Activity& a, const Activity& b) { return a.at < b.at; });
  std::vector<Span> spans;
  SpanBuilder builder([&](const Span& span) { spans.push_back(span); });
  for (Activity& activity : activities) builder.add(std::move(activity));
  builder.finish();
  return spans;
}

void SpanBuilder::add(Activity activity) {
  if (opened_ && !activity.startsTurn && activity.at - open_.end <= idleGapMillis) {
    open_.end = activity.at;
    if (activity.context) open_.activity = std::move(activity);
    return;
  }
  finish();
  open_ = Span{activity.at, activity.at, std::move(activity)};
  opened_ = true;
}

void SpanBuilder::finish() {
  if (opened_ && open_.start < open_.end) closed_(open_);
  open_ = {};
  opened_ = false;
}

}  // namespace pendrel::AgentLogs
