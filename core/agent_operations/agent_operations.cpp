// AgentOperations::all: the agent operation table, registered sixth in the engine.
#include "core/agent_operations/agent_operations.h"

namespace pendrel::AgentOperations {
namespace {

// The handler of an operation that reads its parameters and ignores the context.
template <JSON (*Operation)(const Params&, Database&)>
JSON withParams(const JSON& params, Database& db, const OperationContext&) {
  return Operation(Params{params}, db);
}

JSON statusHandler(const JSON&, Database& db, const OperationContext& context) { return status(db, context); }

JSON clientsHandler(const JSON&, Database& db, const OperationContext&) { return clients(db); }

}  // namespace

const std::vector<EngineOperation>& all() {
  static const std::vector<EngineOperation> operations = {
      {"get_status", "The ledger, tracking state, counts and the agent tools seen.", Effect::read, statusHandler},
      {"resolve_context", "The client, project, task and pull request a folder belongs to.", Effect::read,
       withParams<resolveContext>},
      {"describe_clients", "Clients with their project counts.", Effect::read, clientsHandler},
      {"unassigned_by_repository", "Agent work with no project, one row per repository.", Effect::read,
       withParams<unassignedByRepository>},
      {"report_page", "Billing report rows, a page at a time.", Effect::read, withParams<reportPage>},
      {"ensure_client", "Create a client unless it exists.", Effect::config, withParams<ensureClient>},
      {"set_up_project", "Create a project, or update its kind, client or folder.", Effect::config,
       withParams<setUpProject>},
      {"move_project", "Move a project to another client.", Effect::config, withParams<moveProject>},
      {"map_project_folder", "Send a folder's work to a project, without taking it from another.", Effect::config,
       withParams<mapFolder>},
  };
  return operations;
}

}  // namespace pendrel::AgentOperations
