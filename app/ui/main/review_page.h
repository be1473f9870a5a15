// reviewPage: the Review page's body, the period's agent work without a project with its search field.
#pragma once

class QWidget;

namespace pendrel {

class Dashboard;
struct Snapshot;

// "Nothing to review" when the period has no unassigned activity; else the
// search field bound to the window's filter and the full rows it keeps, or
// "No matching activity" when it keeps none.
QWidget* reviewPage(Dashboard& dashboard, const Snapshot& snapshot);

}  // namespace pendrel
