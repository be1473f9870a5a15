// The update checker wired to the real feed, installer, swap script, alerts and clock, and the views that show it.
#pragma once

#include <functional>
#include <memory>

#include "app/ui/main/dashboard_views.h"
#include "app/ui/update/update_checker.h"

class QWidget;

namespace pendrel {

// The checker of a build that updates itself (it was given a feed address and
// keys), else nothing: no check, no notice, no menu item. `quit` ends the
// application; `window` is the window alerts belong to, or none.
std::unique_ptr<UpdateChecker> makeUpdateChecker(std::function<void()> quit, std::function<QWidget*()> window);

// The sidebar's notice over the checker, and the start of its schedule when the sidebar first shows.
void addUpdateViews(DashboardViews& views, UpdateChecker& checker);

}  // namespace pendrel
