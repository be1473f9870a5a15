// Which clients a report can be made for, their projects, the client chosen first and the project selection.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/model/core/activity_records.h"

namespace pendrel::ReportClients {

// The display order of names: a case-insensitive collation of the user's locale.
using Less = std::function<bool(const std::string&, const std::string&)>;

struct Catalogue {
  // Each client's projects in display order, equal names in snapshot order.
  std::map<std::string, std::vector<std::string>> projectsByClient;
  // Clients with at least one project of kind "billable".
  std::set<std::string> billableClients;
  // The listed clients and those owning a project, each once, in display order.
  std::vector<std::string> clients;
};

// Projects without a client belong to nobody.
Catalogue catalogue(const std::vector<std::string>& clients, const std::vector<Project>& projects, const Less& less);

// The last client when it is still offered, else the first billable one,
// else the first one; nothing without clients.
std::optional<std::string> choice(const Catalogue& catalogue, const std::optional<std::string>& lastClient);

// The selection after a click on one project: an empty selection means all
// of them, and a selection that ends up empty or complete is stored as empty.
std::set<std::string> toggled(const std::set<std::string>& selection, const std::vector<std::string>& all,
                              const std::string& project);

// The selection without the names that are not among the projects.
std::set<std::string> kept(const std::set<std::string>& selection, const std::vector<std::string>& projects);

}  // namespace pendrel::ReportClients
