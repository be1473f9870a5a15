// Engine: building the operation table, calling and describing operations.
#include "core/engine/engine.h"

#include <cstdlib>
#include <iostream>

#include "core/engine/base/error.h"
#include "core/engine/ledger/schema.h"

namespace pendrel::Engine {

OperationTable table(std::initializer_list<const std::vector<EngineOperation>*> lists) {
  OperationTable operations;
  for (const auto* list : lists) {
    for (const auto& operation : *list) {
      if (!operations.emplace(operation.name, &operation).second) {
        // A half-built table must never answer a caller.
        std::cerr << "pendrel: duplicate operation name: " << operation.name << std::endl;
        std::abort();
      }
    }
  }
  return operations;
}

JSON describe(const OperationTable& table) {
  JSON::Array described;
  described.reserve(table.size());
  for (const auto& [name, operation] : table) {
    described.push_back(JSON::object({{"name", name},
                                      {"summary", operation->summary},
                                      {"effect", pendrel::name(operation->effect)}}));
  }
  return JSON(std::move(described));
}

namespace {

// Runs handle() under the effect's transaction rule.
template <typename Handle>
auto underRule(Effect effect, Database& db, Handle handle) {
  switch (effect) {
    case Effect::read:
      return handle();
    case Effect::reversible:
    case Effect::config:
    case Effect::guarded:
      return db.transaction(true, handle);
    case Effect::external:
      return db.endingTransaction(handle);
  }
  return handle();
}

const EngineOperation& found(const OperationTable& table, std::string_view name) {
  const auto found = table.find(name);
  if (found == table.end()) throw EngineError::unsupported("Unknown operation: " + std::string(name));
  return *found->second;
}

}  // namespace

JSON run(const EngineOperation& operation, const JSON& params, Database& db,
         const OperationContext& context) {
  return underRule(operation.effect, db, [&] { return operation.handler(params, db, context); });
}

JSON call(const OperationTable& table, std::string_view name, const JSON& params,
          const OperationContext& context) {
  const EngineOperation& operation = found(table, name);
  Database db = Schema::open(context.databasePath);
  return run(operation, params, db, context);
}

bool write(const OperationTable& table, std::string_view name, const JSON& params, const OperationContext& context,
           const EngineOperation::Pieces& pieces) {
  const EngineOperation& operation = found(table, name);
  if (operation.writer == nullptr) return false;
  Database db = Schema::open(context.databasePath);
  // The transaction helpers hand back what the handler returns.
  underRule(operation.effect, db, [&] {
    operation.writer(params, db, context, pieces);
    return true;
  });
  return true;
}

}  // namespace pendrel::Engine
