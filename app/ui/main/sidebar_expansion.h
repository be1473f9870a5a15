// SidebarExpansion: which sidebar groups are collapsed, kept as a JSON array of group ids in the user settings.
#pragma once

#include <QString>

#include <set>
#include <string>

namespace pendrel::SidebarExpansion {

// Read fresh from the settings on every call: a group is expanded unless its
// id is stored; a value that is not a JSON array of strings stores nothing.
bool expanded(const std::string& id);
// The stored ids, read once for a sidebar that builds all its groups.
std::set<QString> collapsedGroups();
// Stores the set read afresh with the id taken out (expanded) or put in (collapsed).
void setExpanded(const std::string& id, bool expanded);

}  // namespace pendrel::SidebarExpansion
