// The day calendar's lane packing and the hour it first scrolls to.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "app/ui/timeline/core/day_calendar.h"

namespace pendrel::DayCalendar {
namespace {

// The vertical space of the smallest drawn block, with the gap below it, in milliseconds: 20 minutes.
constexpr double minimumVisualMillis = (minimumBlock + 2) / hourHeight * 3'600'000;

}  // namespace

std::unordered_map<std::string, Placement> Model::placements(const Column& column) const {
  std::vector<const Item*> items;
  items.reserve(column.items.size());
  for (const Item& item : column.items) items.push_back(&item);
  std::stable_sort(items.begin(), items.end(), [](const Item* a, const Item* b) {
    if (a->start != b->start) return a->start < b->start;
    if (a->lane != b->lane) return a->lane < b->lane;
    return a->id < b->id;
  });
  std::unordered_map<std::string, Placement> result;
  std::vector<std::pair<const Item*, std::int64_t>> cluster;
  std::map<std::int64_t, double> laneEnds;
  double clusterEnd = -std::numeric_limits<double>::infinity();
  const auto flush = [&] {
    std::vector<std::int64_t> lanes;
    for (const auto& [item, lane] : cluster) lanes.push_back(lane);
    std::sort(lanes.begin(), lanes.end());
    lanes.erase(std::unique(lanes.begin(), lanes.end()), lanes.end());
    for (const auto& [item, lane] : cluster) {
      const int slot = int(std::lower_bound(lanes.begin(), lanes.end(), lane) - lanes.begin());
      result.insert_or_assign(item->id, Placement{slot, int(lanes.size())});
    }
    cluster.clear();
    laneEnds.clear();
  };
  for (const Item* item : items) {
    if (!cluster.empty() && item->start >= clusterEnd) flush();
    std::int64_t lane = item->lane;
    if (const auto busy = laneEnds.find(lane); busy != laneEnds.end() && busy->second > item->start) {
      lane = 0;
      for (auto held = laneEnds.find(lane); held != laneEnds.end() && held->second > item->start;
           held = laneEnds.find(lane)) {
        ++lane;
      }
    }
    const double visualEnd = std::max(item->end, item->start + minimumVisualMillis);
    laneEnds[lane] = visualEnd;
    cluster.emplace_back(item, lane);
    clusterEnd = std::max(clusterEnd, visualEnd);
  }
  if (!cluster.empty()) flush();
  return result;
}

int Model::anchorHour(int lower, const std::vector<Column>& columns, double now) const {
  std::optional<double> earliest;
  std::optional<double> earliestMorning;
  for (const Column& column : columns) {
    for (const Item& item : column.items) {
      const double hour = hourOf(item.start, *day_);
      earliest = std::min(earliest.value_or(hour), hour);
      if (hour >= 7) earliestMorning = std::min(earliestMorning.value_or(hour), hour);
    }
  }
  const std::optional<double> first = earliestMorning ? earliestMorning : earliest;
  if (isToday_) {
    const int nowHour = int(std::floor(hourOf(now, *day_)));
    const int candidate = first ? int(std::floor(*first)) : nowHour;
    return std::max(lower, std::min(candidate, nowHour - 4) - 1);
  }
  if (!first) return std::max(lower, 8);
  return std::max(lower, int(std::floor(*first)) - 1);
}

}  // namespace pendrel::DayCalendar
