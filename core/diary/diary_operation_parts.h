// The diary operations' handlers, and their shared readers: the routine's project, a retrospective's scope, typed records.
#pragma once

#include <string>
#include <string_view>

#include "core/diary/diary_retro_store.h"
#include "core/engine/base/error.h"
#include "core/engine/base/json.h"
#include "core/engine/base/params.h"
#include "core/engine/ledger/database.h"
#include "core/engine/operation.h"

namespace pendrel::DiaryOperations {

// The handlers of all(), each in the table's order.
JSON work(const JSON& params, Database& db, const OperationContext& context);
JSON submitEntry(const JSON& params, Database& db, const OperationContext& context);
JSON retroWork(const JSON& params, Database& db, const OperationContext& context);
JSON submitRetro(const JSON& params, Database& db, const OperationContext& context);
JSON tasks(const JSON& params, Database& db, const OperationContext& context);

// The project of the required routine_id: "A valid Diary routine ID is
// required." when it is no UUID, the store's not-found message when no
// routine has it.
std::string project(Database& db, const Params& params);
// routine_id's project when given, else the named project ("No project named
// X." when there is none), else all projects combined.
DiaryRetroStore::Scope retroScope(Database& db, const Params& params);
// {"project", "name", "client"} of a project, {"project": null, "name": "All projects"} combined.
JSON scopeJSON(Database& db, const DiaryRetroStore::Scope& scope);

// The record in the input's member (null when missing); a member that does
// not read fails with "Invalid <name>: " and the reader's message.
template <class Record>
Record payload(const Params& params, std::string_view name) {
  try {
    return Record::fromJSON(params.json[name]);
  } catch (const EngineError& fault) {
    throw EngineError::invalid("Invalid " + std::string(name) + ": " + fault.message());
  }
}

}  // namespace pendrel::DiaryOperations
