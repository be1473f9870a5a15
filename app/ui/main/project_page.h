// projectPage: a project's Activity and Settings tabs.
#pragma once

class QWidget;

namespace pendrel {

class Dashboard;
struct Project;
struct Snapshot;

// The tab control, then the tab the window's project tab selects.
QWidget* projectPage(Dashboard& dashboard, const Project& project, const Snapshot& snapshot);

// The repository, refresh time, folders and rules, then the project's share of the bill for a billable project.
QWidget* projectSettings(Dashboard& dashboard, const Project& project, const Snapshot& snapshot);

}  // namespace pendrel
