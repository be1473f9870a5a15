// projectGroups: a snapshot's projects grouped by client, then by kind, as the sidebar and the Projects page list them.
#pragma once

#include <vector>

#include "app/navigation/project_group.h"

namespace pendrel {

struct Snapshot;

// One group per client, named by the snapshot's client list or by a project,
// ordered by name with case ignored; then the projects without a client of
// the kinds "billable", "internal" and "personal" (matched exactly), one
// group per kind that has any. Projects keep snapshot order in their group;
// a project without a client of another kind is in no group.
std::vector<ProjectGroup> projectGroups(const Snapshot& snapshot);

}  // namespace pendrel
