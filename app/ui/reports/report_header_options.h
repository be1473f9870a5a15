// ReportHeaderOptions: the options column's "Header" group: the texts printed at the top of the report.
#pragma once

#include "app/ui/reports/report_option_controls.h"

namespace pendrel {

class ReportModel;

// The title and name placeholders are the report language's own words.
class ReportHeaderOptions : public ReportOptionGroup {
  Q_OBJECT

 public:
  explicit ReportHeaderOptions(ReportModel& report, QWidget* parent = nullptr);
};

}  // namespace pendrel
