// The actions at the trailing end of a page's header: the editors of the page's client or project, and the "Add" menu.
#pragma once

class QMenu;
class QWidget;

namespace pendrel {

class Dashboard;
struct Project;
struct Snapshot;

// The page's actions over the snapshot it shows, disabled while an operation
// is busy; null for a page without any. The Reports page's are its report's.
QWidget* pageActions(Dashboard& dashboard, const Snapshot& snapshot);

// A project page's "Add" menu: log time, add an expense, edit the project,
// its settings tab, its GitHub repository and the integrations settings.
void fillAddMenu(QMenu& menu, Dashboard& dashboard, const Project& project);

}  // namespace pendrel
