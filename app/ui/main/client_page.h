// clientPage: one client's totals, provider usage, bill and projects.
#pragma once

#include <string>

class QWidget;

namespace pendrel {

class Dashboard;
struct Snapshot;

// The stats strip, the provider usage of its projects, its bill (not for
// the user's own client), and its projects' table; without projects, an
// empty state with "New project…".
QWidget* clientPage(Dashboard& dashboard, const std::string& client, const Snapshot& snapshot);

}  // namespace pendrel
