// The "How" group's rows and its column chips.
#include "app/ui/reports/report_how_options.h"

#include "app/ui/kit/flow_layout.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/reports/report_option_fields.h"

namespace pendrel {

namespace {

QWidget* body(ReportModel& report) {
  using namespace ReportOptionFields;
  SheetSegments* groupBy = segments(report, &ReportOptions::groupBy, ReportChoices::groupBy(), "Group under");
  followOptions(report, groupBy, [&report, groupBy] { applyState(groupBy, ReportOptionRules::groupBy(report.options())); });
  return rows({
      new SheetField("Detail", std::nullopt,
                     segments(report, &ReportOptions::detail, ReportChoices::detail(), "Detail")),
      new SheetField("Group under", std::nullopt, groupBy),
      optionSwitch(report, &ReportOptions::separateAgents, "Separate you and agents", std::nullopt),
      new SheetField("Columns", std::nullopt, ReportHowOptions::columnsField(report)),
      new SheetField("Hours format", std::nullopt,
                     segments(report, &ReportOptions::hoursFormat, ReportChoices::hoursFormat(), "Hours format")),
  });
}

}  // namespace

ReportHowOptions::ReportHowOptions(ReportModel& report, QWidget* parent)
    : ReportOptionGroup(ReportOptionRules::how, report.settings(), [&report] { return body(report); }, parent) {}

QWidget* ReportHowOptions::columnsField(ReportModel& report) {
  auto* chips = new QWidget;
  chips->setObjectName("report-columns");
  chips->setAccessibleName("Columns");
  auto* flow = new FlowLayout(chips, 6, 6);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const ReportOptionalColumn column : allCases<ReportOptionalColumn>()) {
    flow->addWidget(columnChip(report, column));
  }
  return chips;
}

SheetChip* ReportHowOptions::columnChip(ReportModel& report, ReportOptionalColumn column) {
  using namespace ReportOptionFields;
  auto* chip = new SheetChip(qstring(ReportChoices::title(column)), false, true);
  QObject::connect(chip, &QAbstractButton::clicked, chip, [&report, column] { report.toggle(column); });
  followOptions(report, chip, [&report, chip, column] {
    chip->setSelected(report.options().columns.count(column) > 0);
    applyState(chip, ReportOptionRules::columnChip(report.options(), column));
  });
  return chip;
}

}  // namespace pendrel
