// SyncOperations: sync_agents reads its parameters in order and runs one import.
#include "core/agents/sync_operations.h"

#include <algorithm>

#include "core/agents/sync.h"
#include "core/engine/base/error.h"
#include "core/engine/base/params.h"

namespace pendrel::SyncOperations {
namespace {

JSON syncAgents(const JSON& json, Database& db, const OperationContext&) {
  const Params params{json};
  Sync::Options options;
  options.provider = params.string("provider").value_or("all");
  options.codex = params.string("codex_dir");
  options.claude = params.string("claude_dir");
  options.recentDays = params.integer("recent_days");
  options.opencode = params.string("opencode_db");
  options.rescan = params.boolean("rescan");
  const auto& known = Sync::providers();
  if (options.provider != "all" && std::find(known.begin(), known.end(), options.provider) == known.end()) {
    throw EngineError::invalid("Unknown provider: " + options.provider);
  }
  return Sync::run(db, options, Sync::fileSources(options.codex, options.claude));
}

}  // namespace

const std::vector<EngineOperation>& all() {
  static const std::vector<EngineOperation> operations = {
      {"sync_agents", "Read every coding agent's local history into the ledger.", Effect::external, syncAgents},
  };
  return operations;
}

}  // namespace pendrel::SyncOperations
