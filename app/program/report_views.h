// The Reports page's slots of the main window: its model, subtitle, page and export actions.
#pragma once

#include "app/ui/main/dashboard_views.h"

namespace pendrel {

void addReportViews(DashboardViews& views);

}  // namespace pendrel
