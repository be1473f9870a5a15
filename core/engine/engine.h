// Engine: the one table of named operations and the transaction rule each call runs under.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/database.h"
#include "core/engine/json.h"
#include "core/engine/operation.h"

namespace pendrel {

// The seven operation lists, merged into the table in this order. Each is
// defined by its own subsystem; the link then needs that subsystem's library
// beside pendrel_engine.
namespace SetupOperations { const std::vector<EngineOperation>& all(); }
namespace FocusOperations { const std::vector<EngineOperation>& all(); }
namespace SyncOperations { const std::vector<EngineOperation>& all(); }
namespace ReportOperations { const std::vector<EngineOperation>& all(); }
namespace NetworkOperations { const std::vector<EngineOperation>& all(); }
namespace AgentOperations { const std::vector<EngineOperation>& all(); }
namespace DiaryOperations { const std::vector<EngineOperation>& all(); }

// Operations by name, in name order.
using OperationTable = std::map<std::string, EngineOperation, std::less<>>;

namespace Engine {

// The table of the seven lists, built once on first use (thread-safe) and
// never changed afterwards.
const OperationTable& operations();
// The operation of that name, or nullptr.
const EngineOperation* operation(std::string_view name);
// One {"name", "summary", "effect"} object per operation, in name order.
JSON describe();

// Runs the named operation on its own fresh ledger connection (Schema::open at
// context.databasePath), under its effect's rule, and returns the handler's
// result. An unknown name throws EngineError::unsupported "Unknown operation: "
// + name before anything is opened. Errors pass through unchanged.
JSON call(std::string_view name, const JSON& params, const OperationContext& context);
// The same with the empty parameter object.
JSON call(std::string_view name, const OperationContext& context);

// The pieces behind the functions above, for tables other than the real one.

// Merges the lists in order. A name that occurs twice is a programming error:
// the process stops (std::abort) with the name on standard error.
OperationTable table(std::initializer_list<const std::vector<EngineOperation>*> lists);
JSON describe(const OperationTable& table);
JSON call(const OperationTable& table, std::string_view name, const JSON& params,
          const OperationContext& context);
// Runs one operation on an open connection under its effect's rule:
// read: no transaction (what the handler leaves open ends with the connection);
// the write effects: one immediate transaction, committed when the handler
// returns, rolled back when it or the commit throws; external: no transaction
// around the handler, then whatever it left open is committed, or rolled back
// on error (the rollback's own error ignored).
JSON run(const EngineOperation& operation, const JSON& params, Database& db,
         const OperationContext& context);

}  // namespace Engine
}  // namespace pendrel
