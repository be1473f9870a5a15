// Grouping a snapshot's projects for the sidebar and the Projects page.
#include "app/navigation/project_groups.h"

#include <algorithm>
#include <map>

#include "app/model/core/snapshot.h"
#include "app/navigation/client_names.h"

namespace pendrel {

std::vector<ProjectGroup> projectGroups(const Snapshot& snapshot) {
  std::map<std::string, std::vector<Project>, std::less<>> byClient;
  for (const Project& project : snapshot.projects) {
    if (project.client) byClient[*project.client].push_back(project);
  }

  std::vector<ProjectGroup> groups;
  for (const std::string& name : clientNames(snapshot)) {
    const auto found = byClient.find(name);
    groups.push_back({name, name, found == byClient.end() ? std::vector<Project>{} : found->second});
  }
  for (const char* kind : {"billable", "internal", "personal"}) {
    std::vector<Project> projects;
    std::copy_if(snapshot.projects.begin(), snapshot.projects.end(), std::back_inserter(projects),
                 [kind](const Project& project) { return !project.client && project.kind == kind; });
    if (!projects.empty()) groups.push_back({projects.front().category(), std::nullopt, std::move(projects)});
  }
  return groups;
}

}  // namespace pendrel
