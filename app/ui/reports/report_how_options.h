// ReportHowOptions: the options column's "How" group: detail, grouping, columns and the hours format.
#pragma once

#include "app/ui/reports/core/report_options.h"
#include "app/ui/reports/report_option_controls.h"

namespace pendrel {

class ReportModel;
class SheetChip;

// Grouping is dimmed for totals and the Time range chip for any detail but
// entries; neither changes what is chosen.
class ReportHowOptions : public ReportOptionGroup {
  Q_OBJECT

 public:
  explicit ReportHowOptions(ReportModel& report, QWidget* parent = nullptr);

  // The seven column chips 6 apart, wrapping.
  static QWidget* columnsField(ReportModel& report);
  static SheetChip* columnChip(ReportModel& report, ReportOptionalColumn column);
};

}  // namespace pendrel
