// Engine: tables of named operations, and the transaction rule each call runs under.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/ledger/database.h"
#include "core/engine/base/json.h"
#include "core/engine/operation.h"

namespace pendrel {

// Operations by name, in name order: the rows stay in the lists the table was
// built from, which outlive it.
using OperationTable = std::map<std::string_view, const EngineOperation*, std::less<>>;

namespace Engine {

// Merges the lists in order. A name that occurs twice is a programming error:
// the process stops (std::abort) with the name on standard error.
OperationTable table(std::initializer_list<const std::vector<EngineOperation>*> lists);
// One {"name", "summary", "effect"} object per operation, in name order.
JSON describe(const OperationTable& table);
// Runs the named operation on its own fresh ledger connection (Schema::open at
// context.databasePath), under its effect's rule, and returns the handler's
// result. An unknown name throws EngineError::unsupported "Unknown operation: "
// + name before anything is opened. Errors pass through unchanged.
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
// call's result as compact text handed to `pieces` as it is made, for an
// operation with a writer, under the same rule on its own connection. False,
// with nothing opened or run, for an operation without one. An unknown name
// throws as call does.
bool write(const OperationTable& table, std::string_view name, const JSON& params, const OperationContext& context,
           const EngineOperation::Pieces& pieces);

}  // namespace Engine
}  // namespace pendrel
