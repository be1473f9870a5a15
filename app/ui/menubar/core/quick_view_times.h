// The tray panel's time figures: today's time per project and per agent, the bar's widths and the duration text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/timeline_records.h"

namespace pendrel::QuickView {

// Today's time of one project; no project is the unassigned time.
struct ProjectTime {
  std::optional<std::string> project;
  double seconds = 0;

  // The project's name; for the unassigned time U+0001 and "unassigned", which no name can equal.
  std::string id() const;
  friend bool operator==(const ProjectTime&, const ProjectTime&) = default;
};

// Today's summed running time (milliseconds) and tokens of one agent provider.
struct AgentTime {
  std::string provider;
  double millis = 0;
  std::int64_t tokens = 0;

  const std::string& id() const { return provider; }
  friend bool operator==(const AgentTime&, const AgentTime&) = default;
};

// Per project, over every block that is not ignored (imported ones too): an
// open block counts at least the time from its start to `now` (Unix
// milliseconds). Totals under 30 seconds are left out; largest first.
std::vector<ProjectTime> projectTimes(const std::optional<DayActivity>& day, double now);
// Per provider, running time (missing counts 0) and tokens summed; every
// provider kept, largest time first.
std::vector<AgentTime> agentTimes(const std::optional<DayActivity>& day);
// Below 60 s the whole seconds and " s"; otherwise hoursText of the hours ("1 h 5 min").
std::string duration(double seconds);

// The block the panel shows as current: among recorded blocks, the latest
// end, the first in order among equals.
const FocusRow* currentBlock(const DayActivity& day);

// The widths of the glance bar's capsules across `width`, 2 apart: each
// share of the width left, never narrower than 2.
std::vector<double> barWidths(const std::vector<ProjectTime>& times, double width);
// "Alpha 1 h 5 min · Unassigned 45 s": the bar's help text.
std::string barHelp(const std::vector<ProjectTime>& times);
// The sum of the times' seconds.
double totalSeconds(const std::vector<ProjectTime>& times);
// The sum of the agents' time, in seconds.
double agentSeconds(const std::vector<AgentTime>& agents);

}  // namespace pendrel::QuickView
