// AgentLogs: the import of usage lines that other agents report themselves, all lines or none.
#pragma once

#include <string>
#include <string_view>

#include "core/engine/base/json.h"
#include "core/engine/ledger/database.h"

namespace pendrel::AgentLogs {

// Stores one usage row "harness:<name>:<id>" per non-blank JSON line of the
// input (UTF-8, invalid bytes read as U+FFFD, lines split at every line
// feed) and returns {"harness", "events_processed"}. A bad line throws
// "Line N: <message>"; the caller's transaction then drops the earlier rows.
JSON importHarness(Database& db, std::string_view harness, std::string_view input);

}  // namespace pendrel::AgentLogs
