// The picker lists' values and labels.
#include "app/ui/reports/core/report_choices.h"

namespace pendrel {

namespace ReportRangeChoices {

std::string_view title(ReportRangeChoice choice) {
  static constexpr std::array<std::string_view, 5> titles = {"This month", "Last month", "This week", "Last week",
                                                             "Custom"};
  return titles[static_cast<std::size_t>(choice)];
}

ReportRangeChoice of(const ReportRange& range) {
  // Both enumerations list the same cases in the same order.
  return static_cast<ReportRangeChoice>(static_cast<int>(range.kind));
}

}  // namespace ReportRangeChoices

namespace ReportChoices {

const std::vector<Entries<ReportRangeChoice>>& ranges() {
  static const std::vector<Entries<ReportRangeChoice>> groups = [] {
    std::vector<Entries<ReportRangeChoice>> made(2);
    for (ReportRangeChoice choice : allCases<ReportRangeChoice>()) {
      made[choice == ReportRangeChoice::custom ? 1 : 0].emplace_back(choice, ReportRangeChoices::title(choice));
    }
    return made;
  }();
  return groups;
}

const Entries<ReportWho>& who() {
  static const Entries<ReportWho> entries = {
      {ReportWho::both, "Both"}, {ReportWho::you, "You"}, {ReportWho::agents, "Agents"}};
  return entries;
}

const Entries<ReportExpenses>& expenses() {
  static const Entries<ReportExpenses> entries = {
      {ReportExpenses::none, "None"}, {ReportExpenses::reimbursable, "Reimbursable"}, {ReportExpenses::all, "All"}};
  return entries;
}

const Entries<ReportDetail>& detail() {
  static const Entries<ReportDetail> entries = {{ReportDetail::totals, "Totals"},
                                                {ReportDetail::project, "Project"},
                                                {ReportDetail::day, "Day"},
                                                {ReportDetail::task, "Task"},
                                                {ReportDetail::entry, "Entry"}};
  return entries;
}

const Entries<ReportGroupBy>& groupBy() {
  static const Entries<ReportGroupBy> entries = {{ReportGroupBy::none, "None"},
                                                 {ReportGroupBy::project, "Project"},
                                                 {ReportGroupBy::day, "Day"},
                                                 {ReportGroupBy::task, "Task"},
                                                 {ReportGroupBy::who, "Who"}};
  return entries;
}

const Entries<ReportHoursFormat>& hoursFormat() {
  static const Entries<ReportHoursFormat> entries = {{ReportHoursFormat::decimal, "1.50"},
                                                     {ReportHoursFormat::clock, "1h 30m"}};
  return entries;
}

const std::vector<Entries<ReportLanguage>>& languages() {
  static const std::vector<Entries<ReportLanguage>> groups = {{{ReportLanguage::en, "English"},
                                                               {ReportLanguage::it, "Italiano"},
                                                               {ReportLanguage::fr, "Français"},
                                                               {ReportLanguage::es, "Español"},
                                                               {ReportLanguage::de, "Deutsch"}}};
  return groups;
}

const Entries<ReportPaper>& paper() {
  static const Entries<ReportPaper> entries = {{ReportPaper::a4, "A4"}, {ReportPaper::letter, "Letter"}};
  return entries;
}

const Entries<ReportOrientation>& orientation() {
  static const Entries<ReportOrientation> entries = {{ReportOrientation::portrait, "Portrait"},
                                                     {ReportOrientation::landscape, "Landscape"}};
  return entries;
}

const Entries<ReportCSVSeparator>& separator() {
  static const Entries<ReportCSVSeparator> entries = {{ReportCSVSeparator::comma, "Comma"},
                                                      {ReportCSVSeparator::semicolon, "Semicolon"}};
  return entries;
}

std::string_view title(ReportOptionalColumn column) {
  static constexpr std::array<std::string_view, 7> titles = {"Time range", "Hours",   "Rate", "Amount",
                                                             "Tokens",     "AI cost", "Model"};
  return titles[static_cast<std::size_t>(column)];
}

}  // namespace ReportChoices

}  // namespace pendrel
