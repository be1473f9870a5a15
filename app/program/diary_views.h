// The diary views that the main window's Diary slot is filled with.
#pragma once

#include <string>

class QWidget;

namespace pendrel {

class Dashboard;
class SystemEvents;
struct Snapshot;

// The Diary page over the snapshot's projects, for the ledger in use.
QWidget* diaryPage(Dashboard& dashboard, const Snapshot& snapshot);
// Where the process hears other processes write to the diary; made on first use.
SystemEvents& diaryEvents();

}  // namespace pendrel
