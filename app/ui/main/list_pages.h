// The Clients and Projects pages: the totals tables of every client and of the projects by group.
#pragma once

class QWidget;

namespace pendrel {

class Dashboard;
struct Snapshot;

// A row per client with its projects' totals, each opening the client's
// page, and the link to the projects without a client; an empty state without clients.
QWidget* clientsPage(Dashboard& dashboard, const Snapshot& snapshot);

// The client filter, then the kept project groups, each a table of its
// projects (or an invitation to add one); an empty state without projects.
QWidget* projectsPage(Dashboard& dashboard, const Snapshot& snapshot);

}  // namespace pendrel
