// AgentOperations: clients and projects found by name, and a project's listing object.
#include "core/agent_operations/agent_operations.h"
#include "core/engine/ledger/store.h"
#include "core/platform/unicode.h"

namespace pendrel::AgentOperations {

std::optional<std::string> storedClient(Database& db, std::string_view name) {
  const std::string wanted = unicode::lowercased(name);
  for (auto& client : Store::clientList(db)) {
    if (unicode::lowercased(client) == wanted) return std::move(client);
  }
  return std::nullopt;
}

JSON projectRecord(Database& db, std::string_view name) {
  JSON projects = Store::projectList(db);
  for (JSON& project : *projects.mutableArray()) {
    if (const std::string* stored = project["name"].string(); stored && *stored == name) return std::move(project);
  }
  return nullptr;
}

}  // namespace pendrel::AgentOperations
