// PastBlocks: the earlier unassigned blocks that an always-send rule, once saved, would have won.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/timeline_records.h"
#include "app/recorder/core/always_send_target.h"
#include "app/recorder/core/focus_rule.h"
#include "core/engine/base/day.h"
#include "core/tracking/chrome_profiles.h"

namespace pendrel::PastBlocks {

// Weeks searched, counting the current one.
inline constexpr int pastWeeks = 8;
// Block ids per classify command.
inline constexpr std::size_t batchSize = 500;

// The target's saved rule when it sends to exactly `project`; nothing otherwise.
std::optional<FocusRule> savedRule(const AlwaysSendTarget& target, std::string_view project,
                                   const std::vector<FocusRule>& rules);

// The day whose week timeline is read for week `week`: today for week 0;
// then calendar weeks back from the first day week 0 answered with, so a
// short day at a clock change never skips a week.
Day weekDay(int week, const Day& today, const std::optional<Day>& firstDayOfWeekZero);

// Whether the row is an unassigned, closed, kept recorded block (other than
// `except`) that the current rules give to the saved rule.
bool matches(const FocusRow& row, const FocusRule& saved, const std::optional<std::string>& except,
             const std::vector<FocusRule>& rules, const ChromeProfile::Catalog& catalog);

// Adds to `ids`, in the order met and once each, the matching rows of every day.
void collect(const WeekTimeline& week, const FocusRule& saved, const std::optional<std::string>& except,
             const std::vector<FocusRule>& rules, const ChromeProfile::Catalog& catalog,
             std::vector<std::string>& ids);

// The commands that assign the ids to the project, at most batchSize ids each:
// "focus", "classify", "--project=" + project, "--also=" + each id after the
// first, then "--" and the first id, so no id can read as an option.
std::vector<std::vector<std::string>> classifyCommands(const std::vector<std::string>& ids, std::string_view project);

}  // namespace pendrel::PastBlocks
