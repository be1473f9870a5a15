// The "Header" group's rows.
#include "app/ui/reports/report_header_options.h"

#include "app/ui/kit/sheet_field.h"
#include "app/ui/reports/report_option_fields.h"

namespace pendrel {

namespace {

QWidget* body(ReportModel& report) {
  using namespace ReportOptionFields;
  const auto title = [&report] {
    return QString::fromStdString(ReportOptionRules::titlePlaceholder(report.options().language));
  };
  const auto name = [&report] {
    return QString::fromStdString(ReportOptionRules::namePlaceholder(report.options().language));
  };
  return rows({
      new SheetField("Title", std::nullopt, textField(report, &ReportOptions::title, "Title", title)),
      new SheetField("Your name", QStringLiteral("all clients"),
                     textField(report, &ReportOptions::personName, "Your name", name)),
      new SheetField("Your details", QStringLiteral("all clients"),
                     textArea(report, &ReportOptions::from, "Your details", "Business name, address, VAT number")),
      new SheetField("Reference", QStringLiteral("optional"),
                     textField(report, &ReportOptions::reference, "Reference",
                               [] { return QStringLiteral("Invoice or order number"); })),
      new SheetField("Note", QStringLiteral("optional"),
                     textArea(report, &ReportOptions::note, "Note", "Shown under the header")),
  });
}

}  // namespace

ReportHeaderOptions::ReportHeaderOptions(ReportModel& report, QWidget* parent)
    : ReportOptionGroup(ReportOptionRules::header, report.settings(), [&report] { return body(report); }, parent) {}

}  // namespace pendrel
