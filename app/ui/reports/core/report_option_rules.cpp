// The option panels' notes and control states, read from the options alone.
#include "app/ui/reports/core/report_option_rules.h"

#include "app/ui/reports/core/report_strings.h"

namespace pendrel::ReportOptionRules {

namespace {

constexpr ReportControlState usable{};

ReportControlState dimmed(double opacity, std::string help = {}) { return {false, opacity, std::move(help)}; }

}  // namespace

std::string projectsNote(std::size_t selected, std::size_t total) {
  if (selected > 0) return std::to_string(selected) + " of " + std::to_string(total);
  if (total == 1) return "1 project";
  return "all " + std::to_string(total);
}

std::optional<std::string> expensesNote(const ReportOptions& options) {
  if (options.showsMoney()) return std::nullopt;
  return "needs Rate or Amount";
}

ReportControlState expenses(const ReportOptions& options) { return options.showsMoney() ? usable : dimmed(0.5); }

ReportControlState groupBy(const ReportOptions& options) {
  return options.detail == ReportDetail::totals ? dimmed(0.5) : usable;
}

ReportControlState columnChip(const ReportOptions& options, ReportOptionalColumn column) {
  if (column == ReportOptionalColumn::timeRange && options.detail != ReportDetail::entry) {
    return dimmed(0.4, "Time range needs the Entry detail");
  }
  return usable;
}

std::string titlePlaceholder(ReportLanguage language) { return std::string(ReportStrings(language).defaultTitle()); }

std::string namePlaceholder(ReportLanguage language) { return std::string(ReportStrings(language).consultant()); }

}  // namespace pendrel::ReportOptionRules
