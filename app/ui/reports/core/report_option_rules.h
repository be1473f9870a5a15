// What the report option panels show beside their controls: the notes, which controls are usable and how they are dimmed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/ui/reports/core/report_options.h"

namespace pendrel {

// One of the options column's collapsible groups: its title, where its open
// flag is remembered and how it starts before the user first toggles it.
struct ReportGroupDefinition {
  std::string_view title;
  std::string_view key;
  bool openByDefault;
};

// Whether a control can be used, how opaque it is drawn and its hover help.
struct ReportControlState {
  bool enabled = true;
  double opacity = 1.0;
  std::string help;

  friend bool operator==(const ReportControlState&, const ReportControlState&) = default;
};

namespace ReportOptionRules {

inline constexpr ReportGroupDefinition what = {"What", "report.group.what", true};
inline constexpr ReportGroupDefinition how = {"How", "report.group.how", true};
inline constexpr ReportGroupDefinition header = {"Header", "report.group.header", false};
inline constexpr ReportGroupDefinition page = {"Page", "report.group.page", false};

// "2 of 5" when projects are chosen, "1 project" for a client's only one, else "all 5" (and "all 0").
std::string projectsNote(std::size_t selected, std::size_t total);

// The Expenses row's note: "needs Rate or Amount" while no money column is chosen.
std::optional<std::string> expensesNote(const ReportOptions& options);
// Expenses only count with money shown; the choice is kept either way.
ReportControlState expenses(const ReportOptions& options);
// Totals have no groups to group under.
ReportControlState groupBy(const ReportOptions& options);
// Only entries have a time of day; a chosen Time range stays chosen while its chip is dimmed.
ReportControlState columnChip(const ReportOptions& options, ReportOptionalColumn column);

// The Title and Your name fields' placeholders: the default title and the
// consultant's word in the report's language.
std::string titlePlaceholder(ReportLanguage language);
std::string namePlaceholder(ReportLanguage language);

}  // namespace ReportOptionRules

}  // namespace pendrel
