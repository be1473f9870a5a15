// AgentOperations::all: the agent operation table, registered sixth in the engine.
#include "core/cli/agent_operations.h"

namespace pendrel::AgentOperations {
namespace {

// The handler of an operation that reads its parameters and ignores the context.
template <JSON (*Operation)(const Params&, Database&)>
JSON withParams(const JSON& params, Database& db, const OperationContext&) {
  return Operation(Params{params}, db);
}

JSON clientsHandler(const JSON&, Database& db, const OperationContext&) { return clients(db); }

}  // namespace

const std::vector<EngineOperation>& all() {
  static const std::vector<EngineOperation> operations = {
      {"resolve_context", "The client, project, task and pull request a folder belongs to.", Effect::read,
       withParams<resolveContext>},
      {"describe_clients", "Clients with their project counts.", Effect::read, clientsHandler},
  };
  return operations;
}

}  // namespace pendrel::AgentOperations
