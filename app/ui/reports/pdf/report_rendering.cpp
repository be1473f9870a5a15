// ReportRendering: builder, texts and PDF joined, and whether a report holds anything to hand over.
#include "app/ui/reports/pdf/report_rendering.h"

#include <algorithm>

#include "app/model/core/display_format.h"
#include "app/ui/reports/core/report_builder.h"
#include "app/ui/reports/core/report_strings.h"
#include "app/ui/reports/pdf/report_pdf.h"

namespace pendrel {

ReportRendering ReportRendering::make(const ReportData& data, const ReportOptions& options, std::int64_t generatedAt) {
  ReportDocument document =
      ReportBuilder::build(data, options, generatedAt, [](std::string_view id) { return providerName(id); });
  const ReportStrings strings(document);
  QByteArray pdf = ReportPdf::render(document, strings, options.paper, options.orientation);
  return {std::move(document), std::move(pdf)};
}

bool ReportRendering::readsAsOf(std::int64_t at) const {
  const ReportStrings strings(document);
  return strings.generated(document.header.generatedAt) == strings.generated(at);
}

bool ReportRendering::isEmpty() const {
  const bool work = std::any_of(document.summary.begin(), document.summary.end(), [](const ReportSummaryItem& item) {
    return std::holds_alternative<ReportSummaryItems::You>(item) ||
           std::holds_alternative<ReportSummaryItems::Agents>(item) ||
           std::holds_alternative<ReportSummaryItems::Expenses>(item);
  });
  return !work && document.sections.empty();
}

}  // namespace pendrel
