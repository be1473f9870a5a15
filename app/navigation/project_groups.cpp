// Grouping a snapshot's projects for the sidebar and the Projects page.
#include "app/navigation/project_groups.h"

#include <algorithm>
#include <map>

#include "app/model/core/snapshot.h"
#include "core/platform/collation.h"

namespace pendrel {

std::vector<ProjectGroup> projectGroups(const Snapshot& snapshot) {
  // Case ignored, accents and other marks still count.
  static const unicode::Collator byName(unicode::Collator::Strength::secondary);

  std::map<std::string, std::vector<Project>, std::less<>> byClient;
  for (const Project& project : snapshot.projects) {
    if (project.client) byClient[*project.client].push_back(project);
  }
  std::vector<std::string> names = snapshot.clients;
  for (const auto& [client, projects] : byClient) names.push_back(client);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return byName.compare(a, b) < 0; });

  std::vector<ProjectGroup> groups;
  for (const std::string& name : names) {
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
