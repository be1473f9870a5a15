// AgentOperations: describe_clients, every client with its project count.
#include <map>

#include "core/agent_operations/agent_operations.h"
#include "core/engine/ledger/settings.h"
#include "core/engine/ledger/store.h"

namespace pendrel::AgentOperations {

JSON clients(Database& db) {
  const std::string self = Store::selfClient(db);
  std::map<std::string, std::int64_t, std::less<>> projects;
  for (const auto& row :
       db.query("SELECT client, count(*) AS projects FROM projects WHERE client IS NOT NULL GROUP BY client")) {
    if (const std::string* client = row["client"].text()) projects[*client] = row["projects"].intValue().value_or(0);
  }
  JSON::Array listed;
  for (const auto& name : Store::clientList(db)) {
    const auto found = projects.find(name);
    listed.push_back(JSON::object({{"name", name},
                                   {"is_self", name == self},
                                   {"projects", found == projects.end() ? 0 : found->second}}));
  }
  return JSON(std::move(listed));
}

}  // namespace pendrel::AgentOperations
