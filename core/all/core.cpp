// Core: merging the subsystems' operation lists and registering their ledger steps.
#include "core/all/core.h"

#include "core/agent_operations/agent_operations.h"
#include "core/agents/sync_operations.h"
#include "core/billing/report_operations.h"
#include "core/cli/mcp_tool_table.h"
#include "core/diary/diary_operations.h"
#include "core/diary/diary_store.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/setup_operations.h"
#include "core/platform/notify.h"
#include "core/services/network_operations.h"
#include "core/tracking/focus_operations.h"

namespace pendrel::Core {

const OperationTable& operations() {
  static const OperationTable table = [] {
    Schema::registerOpenStep(DiaryStore::lateWorkdaysRenameStep);
    return Engine::table({&SetupOperations::all(), &FocusOperations::all(), &SyncOperations::all(),
                          &ReportOperations::all(), &NetworkOperations::all(), &AgentOperations::all(),
                          &DiaryOperations::all()});
  }();
  return table;
}

const EngineOperation* operation(std::string_view name) {
  const auto& all = operations();
  const auto found = all.find(name);
  return found == all.end() ? nullptr : found->second;
}

JSON describe() { return Engine::describe(operations()); }

JSON call(std::string_view name, const JSON& params, const OperationContext& context) {
  return Engine::call(operations(), name, params, context);
}

JSON call(std::string_view name, const OperationContext& context) { return call(name, JSON::object(), context); }

// A routine connection's tools: the daily ones, then the retrospective ones.
const std::vector<MCPTool>& routineTools() {
  static const std::vector<MCPTool> tools = [] {
    std::vector<MCPTool> list = DiaryOperations::tools();
    const auto& retro = DiaryOperations::retroTools();
    list.insert(list.end(), retro.begin(), retro.end());
    return list;
  }();
  return tools;
}

MCP::Services mcpServices() {
  return MCP::Services{&operations(), &MCPTools::all(), &routineTools(), &DiaryOperations::workspaceTools,
                       &Notify::post};
}

}  // namespace pendrel::Core
