// pageContent: the page card's content for the shown snapshot: the Reports page, the Diary page or a scrolling page.
#pragma once

class QWidget;

namespace pendrel {

class Dashboard;
struct Snapshot;

// A page waiting for its period (the snapshot is not the selected period's)
// shows its header without subtitle or actions, then "Reload time range" or,
// while the period loads, "Loading time range…". The Timeline never waits.
QWidget* pageContent(Dashboard& dashboard, const Snapshot& snapshot);

// Whether a scrolling page shows the waiting body, which alone follows whether the period loads.
bool waitsForPeriod(Dashboard& dashboard);

}  // namespace pendrel
