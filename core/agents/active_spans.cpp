// AgentLogs: the span builder over sorted activities.
#include "core/agents/active_spans.h"

#include <algorithm>

namespace pendrel::AgentLogs {

std::vector<Span> activeSpans(std::vector<Activity> activities) {
  std::stable_sort(activities.begin(), activities.end(),
                   [](const Activity& a, const Activity& b) { return a.at < b.at; });
  std::vector<Span> spans;
  std::optional<Span> open;
  const auto close = [&] {
    if (open && open->start < open->end) spans.push_back(std::move(*open));
    open.reset();
  };
  for (Activity& activity : activities) {
    if (open && !activity.startsTurn && activity.at - open->end <= idleGapMillis) {
      open->end = activity.at;
      if (activity.context) open->activity = std::move(activity);
      continue;
    }
    close();
    open = Span{activity.at, activity.at, std::move(activity)};
  }
  close();
  return spans;
}

}  // namespace pendrel::AgentLogs
