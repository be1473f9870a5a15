// TimelineGrouping: a day's rows gathered into the runs the day calendar draws as one block each.
#pragma once

#include <algorithm>
#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace pendrel {

// The six values the grouping reads of an item.
template <typename T>
concept TimelineBlock = requires(const T& block) {
  { block.id } -> std::convertible_to<std::string>;
  { block.startedAt } -> std::convertible_to<double>;
  { block.endedAt } -> std::convertible_to<double>;
  { block.project } -> std::convertible_to<std::optional<std::string>>;
  { block.client } -> std::convertible_to<std::optional<std::string>>;
  { block.ignored } -> std::convertible_to<bool>;
};

namespace TimelineGrouping {

// The least summed duration of a group that stays, in seconds.
inline constexpr double minimumSeconds = 30;
// The longest pause between a group's end and a block that still joins it, in milliseconds.
inline constexpr double gap = 600000;

namespace detail {

template <typename T>
const T& block(const T& item) { return item; }
template <typename T>
const T& block(const T* item) { return *item; }

}  // namespace detail

// The runs of the blocks, each a non-empty list in (start, id) order, ordered by
// their first blocks. Blocks of one project that follow each other with pauses
// of at most `gap` form a run; a block of another project, or an unassigned
// or ignored block, never joins it. Unassigned and ignored blocks run per
// client under the same pause rule, and a project block ends every such run.
// Runs under `minimumSeconds` in all are dropped, after they took part.
// The items are blocks or pointers to blocks.
template <typename Item>
std::vector<std::vector<Item>> groups(std::vector<Item> items) {
  using detail::block;
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (block(a).startedAt != block(b).startedAt) return block(a).startedAt < block(b).startedAt;
    return block(a).id < block(b).id;
  });
  std::vector<std::vector<Item>> result;
  std::vector<double> ends;
  std::optional<std::size_t> currentProject;
  std::map<std::string, std::size_t> openKeys;
  const auto joins = [&](std::size_t group, double start) { return start - ends[group] <= gap; };
  const auto join = [&](std::size_t group, const Item& item) {
    result[group].push_back(item);
    ends[group] = std::max(ends[group], double(block(item).endedAt));
  };
  const auto open = [&](const Item& item) {
    result.push_back({item});
    ends.push_back(block(item).endedAt);
    return result.size() - 1;
  };
  for (const Item& item : items) {
    const auto& row = block(item);
    if (row.project && !row.ignored) {
      openKeys.clear();
      if (currentProject && *block(result[*currentProject].front()).project == *row.project &&
          joins(*currentProject, row.startedAt)) {
        join(*currentProject, item);
      } else {
        currentProject = open(item);
      }
      continue;
    }
    const std::string key = std::string(row.ignored ? "ignored" : "review") + ":" + row.client.value_or("");
    const auto found = openKeys.find(key);
    if (found != openKeys.end() && joins(found->second, row.startedAt)) {
      join(found->second, item);
    } else {
      openKeys[key] = open(item);
    }
  }
  std::vector<std::vector<Item>> kept;
  for (auto& group : result) {
    double total = 0;
    for (const Item& item : group) total += block(item).endedAt - block(item).startedAt;
    if (total >= minimumSeconds * 1000) kept.push_back(std::move(group));
  }
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
    if (block(a.front()).startedAt != block(b.front()).startedAt) {
      return block(a.front()).startedAt < block(b.front()).startedAt;
    }
    return block(a.front()).id < block(b.front()).id;
  });
  return kept;
}

}  // namespace TimelineGrouping
}  // namespace pendrel
