// ReportPageOptions: the options column's "Page" group: report language, paper, orientation and CSV separator.
#pragma once

#include "app/ui/reports/report_option_controls.h"

namespace pendrel {

class ReportModel;

class ReportPageOptions : public ReportOptionGroup {
  Q_OBJECT

 public:
  explicit ReportPageOptions(ReportModel& report, QWidget* parent = nullptr);
};

}  // namespace pendrel
