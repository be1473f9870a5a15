// ReportWhatOptions: the options column's "What" group: client, projects, period, people and expenses.
#pragma once

#include <string>

#include "app/ui/reports/core/report_choices.h"
#include "app/ui/reports/report_option_controls.h"
#include "app/ui/reports/report_option_fields.h"

namespace pendrel {

class ReportModel;
class SheetField;

// Each row reads the model and changes it through its operations or one
// option field; notes and enabled states follow every change.
class ReportWhatOptions : public ReportOptionGroup {
  Q_OBJECT

 public:
  explicit ReportWhatOptions(ReportModel& report, QWidget* parent = nullptr);

  static SheetField* clientField(ReportModel& report);
  // The projects note and the list, or the words for a client without projects.
  static SheetField* projectsField(ReportModel& report);
  // The period menu, the two day pickers of a custom period and the period's error.
  static SheetField* periodField(ReportModel& report);
  static SheetField* whoField(ReportModel& report);
  static SheetField* expensesField(ReportModel& report);

  static ReportBinding<std::string> clientBinding(ReportModel& report);
  static ReportBinding<ReportRangeChoice> rangeBinding(ReportModel& report);
  // Each side's picker changes its own side only.
  static ReportBinding<std::string> startBinding(ReportModel& report);
  static ReportBinding<std::string> endBinding(ReportModel& report);
};

}  // namespace pendrel
