#include "app/ui/menubar/core/quick_view_times.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/model/core/display_format.h"
#include "core/engine/base/json.h"

namespace pendrel::QuickView {

std::string ProjectTime::id() const { return project ? *project : std::string("\x01unassigned"); }

std::vector<ProjectTime> projectTimes(const std::optional<DayActivity>& day, double now) {
  if (!day) return {};
  std::map<std::optional<std::string>, double> totals;
  for (const FocusRow& block : day->blocks) {
    if (block.ignored) continue;
    double seconds = block.seconds();
    if (!block.closed) seconds = std::max(seconds, (now - block.startedAt) / 1000);
    totals[block.project] += seconds;
  }
  std::vector<ProjectTime> times;
  for (const auto& [project, seconds] : totals) {
    if (seconds >= 30) times.push_back({project, seconds});
  }
  std::stable_sort(times.begin(), times.end(), [](const auto& a, const auto& b) { return a.seconds > b.seconds; });
  return times;
}

std::vector<AgentTime> agentTimes(const std::optional<DayActivity>& day) {
  if (!day) return {};
  std::vector<AgentTime> times;
  for (const DayAgent& agent : day->agents) {
    auto found = std::find_if(times.begin(), times.end(), [&](const auto& t) { return t.provider == agent.provider; });
    if (found == times.end()) found = times.insert(times.end(), {agent.provider, 0, 0});
    found->millis += agent.runtimeMillis.value_or(0);
    found->tokens += agent.tokens;
  }
  std::stable_sort(times.begin(), times.end(), [](const auto& a, const auto& b) { return a.millis > b.millis; });
  return times;
}

std::string duration(double seconds) {
  if (seconds < 60) return std::to_string(static_cast<long long>(std::floor(std::max(0.0, seconds)))) + " s";
  return hoursText(JSON::pythonFloat(seconds / 3600));
}

const FocusRow* currentBlock(const DayActivity& day) {
  const FocusRow* current = nullptr;
  for (const FocusRow& block : day.blocks) {
    if (block.isRecorded() && (!current || block.endedAt > current->endedAt)) current = &block;
  }
  return current;
}

double totalSeconds(const std::vector<ProjectTime>& times) {
  double total = 0;
  for (const ProjectTime& time : times) total += time.seconds;
  return total;
}

double agentSeconds(const std::vector<AgentTime>& agents) {
  double millis = 0;
  for (const AgentTime& agent : agents) millis += agent.millis;
  return millis / 1000;
}

std::vector<double> barWidths(const std::vector<ProjectTime>& times, double width) {
  const double total = totalSeconds(times);
  std::vector<double> widths;
  if (times.empty() || total <= 0) return widths;
  const double shared = width - 2 * static_cast<double>(times.size() - 1);
  for (const ProjectTime& time : times) widths.push_back(std::max(2.0, shared * time.seconds / total));
  return widths;
}

std::string barHelp(const std::vector<ProjectTime>& times) {
  std::string help;
  for (const ProjectTime& time : times) {
    if (!help.empty()) help += " \u00B7 ";
    help += time.project.value_or("Unassigned") + " " + duration(time.seconds);
  }
  return help;
}

}  // namespace pendrel::QuickView
