// ReportDocument: the values derived from a built report.
#include "app/ui/reports/core/report_document.h"

namespace pendrel {

std::optional<ReportShownHours> ReportDocument::shownHours() const {
  if (!youHours && !agentHours) return std::nullopt;
  const ReportShownHours none{PyDecimal::zero(), 0};
  const ReportShownHours& you = youHours ? *youHours : none;
  const ReportShownHours& agents = agentHours ? *agentHours : none;
  return ReportShownHours{you.hours + agents.hours, you.minutes + agents.minutes};
}

std::optional<PyDecimal> ReportDocument::grandTotal() const {
  for (const ReportSummaryItem& item : summary) {
    if (const auto* total = std::get_if<ReportSummaryItems::Total>(&item)) return total->amount;
  }
  return std::nullopt;
}

std::vector<ReportSummaryItem> ReportDocument::adjustments() const {
  std::vector<ReportSummaryItem> out;
  for (const ReportSummaryItem& item : summary) {
    if (std::holds_alternative<ReportSummaryItems::CapAdjustment>(item)) out.push_back(item);
  }
  return out;
}

}  // namespace pendrel
