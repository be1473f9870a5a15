// The "Page" group's rows.
#include "app/ui/reports/report_page_options.h"

#include "app/ui/kit/sheet_field.h"
#include "app/ui/reports/report_option_fields.h"

namespace pendrel {

namespace {

QWidget* body(ReportModel& report) {
  using namespace ReportOptionFields;
  return rows({
      new SheetField("Language", std::nullopt,
                     menu(report, &ReportOptions::language, ReportChoices::languages(), "Language")),
      new SheetField("Paper", std::nullopt, segments(report, &ReportOptions::paper, ReportChoices::paper(), "Paper")),
      new SheetField("Orientation", std::nullopt,
                     segments(report, &ReportOptions::orientation, ReportChoices::orientation(), "Orientation")),
      new SheetField("CSV separator", std::nullopt,
                     segments(report, &ReportOptions::csvSeparator, ReportChoices::separator(), "CSV separator")),
  });
}

}  // namespace

ReportPageOptions::ReportPageOptions(ReportModel& report, QWidget* parent)
    : ReportOptionGroup(ReportOptionRules::page, report.settings(), [&report] { return body(report); }, parent) {}

}  // namespace pendrel
