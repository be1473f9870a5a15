// The report window's picker lists: the period presets and the labelled values of every option.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ui/reports/core/report_options.h"

namespace pendrel {

// The period picker's cases, in the picker's order.
enum class ReportRangeChoice { thisMonth, lastMonth, thisWeek, lastWeek, custom };

template <>
struct ReportNames<ReportRangeChoice> {
  static constexpr std::array<std::string_view, 5> names = {"thisMonth", "lastMonth", "thisWeek", "lastWeek",
                                                            "custom"};
};

namespace ReportRangeChoices {

std::string_view title(ReportRangeChoice choice);
// Each preset as its namesake, every custom range as custom. The raw
// values are the stored names (`name`, `fromName`).
ReportRangeChoice of(const ReportRange& range);

}  // namespace ReportRangeChoices

// Each picker's values with their labels, in order; ranges and languages come in groups.
namespace ReportChoices {

template <typename Value>
using Entries = std::vector<std::pair<Value, std::string_view>>;

const std::vector<Entries<ReportRangeChoice>>& ranges();
const Entries<ReportWho>& who();
const Entries<ReportExpenses>& expenses();
const Entries<ReportDetail>& detail();
const Entries<ReportGroupBy>& groupBy();
const Entries<ReportHoursFormat>& hoursFormat();
const std::vector<Entries<ReportLanguage>>& languages();
const Entries<ReportPaper>& paper();
const Entries<ReportOrientation>& orientation();
const Entries<ReportCSVSeparator>& separator();
// The name of an optional column.
std::string_view title(ReportOptionalColumn column);

}  // namespace ReportChoices

}  // namespace pendrel
