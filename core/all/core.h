// Core: the one place that knows every subsystem; it assembles the operation table and the MCP services.
#pragma once

#include <string_view>

#include "core/cli/mcp_session.h"
#include "core/engine/base/json.h"
#include "core/engine/engine.h"

namespace pendrel::Core {

// The table of every subsystem's list, merged in order: set-up, tracking,
// sync, report, network, agent, diary. Built once on first use (thread-safe) and
// never changed afterwards; building it registers the subsystems' ledger steps,
// so every program that reaches the ledger through it runs them from its first open.
const OperationTable& operations();
// The operation of that name in the table, or nullptr.
const EngineOperation* operation(std::string_view name);
// Engine::describe of the table.
JSON describe();
// Engine::call on the table.
JSON call(std::string_view name, const JSON& params, const OperationContext& context);
// The same with the empty parameter object.
JSON call(std::string_view name, const OperationContext& context);

// The table, the server's tool table, the diary's tool lists and the
// session bus, for an MCP session.
MCP::Services mcpServices();

}  // namespace pendrel::Core
