// The client catalogue of a snapshot and the choices made over it.
#include "app/ui/reports/core/report_clients.h"

#include <algorithm>

namespace pendrel::ReportClients {

Catalogue catalogue(const std::vector<std::string>& clients, const std::vector<Project>& projects, const Less& less) {
  Catalogue made;
  for (const Project& project : projects) {
    if (!project.client) continue;
    made.projectsByClient[*project.client].push_back(project.name);
    if (project.kind == "billable") made.billableClients.insert(*project.client);
  }
  for (auto& [client, names] : made.projectsByClient) std::stable_sort(names.begin(), names.end(), less);
  std::set<std::string> offered(clients.begin(), clients.end());
  for (const auto& entry : made.projectsByClient) offered.insert(entry.first);
  made.clients.assign(offered.begin(), offered.end());
  std::stable_sort(made.clients.begin(), made.clients.end(), less);
  return made;
}

std::optional<std::string> choice(const Catalogue& catalogue, const std::optional<std::string>& lastClient) {
  const auto& clients = catalogue.clients;
  if (lastClient && std::find(clients.begin(), clients.end(), *lastClient) != clients.end()) return lastClient;
  const auto billable = std::find_if(clients.begin(), clients.end(),
                                     [&](const std::string& client) { return catalogue.billableClients.count(client); });
  if (billable != clients.end()) return *billable;
  if (!clients.empty()) return clients.front();
  return std::nullopt;
}

std::set<std::string> toggled(const std::set<std::string>& selection, const std::vector<std::string>& all,
                              const std::string& project) {
  const std::set<std::string> every(all.begin(), all.end());
  std::set<std::string> next = selection.empty() ? every : selection;
  if (!next.erase(project)) next.insert(project);
  if (next.empty() || next == every) return {};
  return next;
}

std::set<std::string> kept(const std::set<std::string>& selection, const std::vector<std::string>& projects) {
  std::set<std::string> out;
  for (const std::string& name : selection) {
    if (std::find(projects.begin(), projects.end(), name) != projects.end()) out.insert(name);
  }
  return out;
}

}  // namespace pendrel::ReportClients
