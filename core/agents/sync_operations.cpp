// SyncOperations: sync_agents reads its parameters in order and runs one import; import_harness_usage stores reported usage lines.
#include "core/agents/sync_operations.h"

#include <algorithm>

#include "core/agents/harness_import.h"
#include "core/agents/spill_database.h"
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
  // What a killed sync's spills left goes before this one spills again.
  AgentLogs::removeLeftSpills();
  return Sync::run(db, options, Sync::fileSources(options.codex, options.claude));
}

// The "lines" array joined at line feeds (strings as they are, other values
// as compact JSON), else the caller's input.
std::string usageInput(const JSON& json, const OperationContext& context) {
  const JSON::Array* lines = json["lines"].arrayValue();
  if (lines == nullptr) return context.input.value_or("");
  std::string input;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    if (i > 0) input += '\n';
    const JSON& line = (*lines)[i];
    input += line.string() != nullptr ? *line.string() : line.pythonText(std::nullopt);
  }
  return input;
}

JSON importHarnessUsage(const JSON& json, Database& db, const OperationContext& context) {
  const std::string input = usageInput(json, context);
  return AgentLogs::importHarness(db, Params{json}.required("name"), input);
}

}  // namespace

const std::vector<EngineOperation>& all() {
  static const std::vector<EngineOperation> operations = {
      {"sync_agents", "Read every coding agent's local history into the ledger.", Effect::external, syncAgents},
      {"import_harness_usage",
       "Import normalized usage JSON Lines (id, model, timestamp, token counts) from another agent.",
       Effect::reversible, importHarnessUsage},
  };
  return operations;
}

}  // namespace pendrel::SyncOperations
