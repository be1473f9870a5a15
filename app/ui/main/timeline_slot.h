// The Timeline page as the main window places it: its state kept while the page is shown, its sheets and jumps.
#pragma once

class QWidget;

namespace pendrel {

class Dashboard;
struct Snapshot;

// The page's view over the window's timeline state, made when the Timeline
// is shown and dropped when another page is. It takes the window's jump, and
// its sheets come from the window's view table.
QWidget* timelinePage(Dashboard& dashboard, const Snapshot& snapshot);

}  // namespace pendrel
