// The save dialog a report export asks for its destination.
#pragma once

#include "app/ui/reports/report_model.h"

namespace pendrel {

// A modal file dialog over the active window: the suggested name filled in,
// one filter of the extension, and "Export" on its accept button. Nothing
// when the user cancels.
std::optional<QString> chooseReportDestination(const ReportModel::SaveRequest& request);

}  // namespace pendrel
