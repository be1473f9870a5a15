// ApplyOrder: runs of disjoint sources merged by their share of cost passed; the others kept as listed.
#include "core/agents/apply_order.h"

#include <numeric>

namespace pendrel::Sync {
namespace {

bool disjoint(const ListedRun& run, const std::vector<const ListedRun*>& group) {
  if (run.idPrefix.empty()) return false;
  for (const ListedRun* other : group) {
    if (other->idPrefix.empty() || run.idPrefix.starts_with(other->idPrefix) ||
        other->idPrefix.starts_with(run.idPrefix)) {
      return false;
    }
  }
  return true;
}

// Appends the group's files, each run's in its order, the run whose next
// file ends the least share of its cost first.
void merge(const std::vector<const ListedRun*>& group, std::vector<std::size_t>& order) {
  struct Front {
    const ListedRun* run;
    std::size_t next = 0;
    double passed = 0;
    double total = 0;
    double share() const { return total > 0 ? (passed + static_cast<double>(run->costs[next])) / total : 0; }
  };
  std::vector<Front> fronts;
  for (const ListedRun* run : group) {
    const auto total = std::accumulate(run->costs.begin(), run->costs.end(), std::uint64_t{0});
    fronts.push_back({run, 0, 0, static_cast<double>(total)});
  }
  for (;;) {
    Front* least = nullptr;
    for (Front& front : fronts) {
      if (front.next < front.run->costs.size() && (least == nullptr || front.share() < least->share())) {
        least = &front;
      }
    }
    if (least == nullptr) return;
    least->passed += static_cast<double>(least->run->costs[least->next]);
    order.push_back(least->run->first + least->next++);
  }
}

}  // namespace

std::vector<std::size_t> applyOrder(const std::vector<ListedRun>& runs) {
  std::vector<std::size_t> order;
  std::vector<const ListedRun*> group;
  for (const ListedRun& run : runs) {
    if (!group.empty() && !disjoint(run, group)) {
      merge(group, order);
      group.clear();
    }
    group.push_back(&run);
  }
  merge(group, order);
  return order;
}

}  // namespace pendrel::Sync
