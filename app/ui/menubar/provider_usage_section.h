// The "AI provider usage" section of the usage, project and client pages: one collapsible card per provider.
#pragma once

#include <optional>
#include <set>
#include <string>

class QWidget;

namespace pendrel {

class Dashboard;
struct Snapshot;

// The section of the snapshot's provider accounts; with a project set only
// providers with keys routed to those projects, showing those keys. Null
// when no card remains. Cards start closed; one opened stays open across
// rebuilds until the window shows another page.
QWidget* providerUsageSection(Dashboard& dashboard, const Snapshot& snapshot,
                              const std::optional<std::set<std::string>>& projects);

}  // namespace pendrel
