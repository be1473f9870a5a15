// DiaryCLI::list: every diary with its project, client, routine and folders, for agents that keep them all.
#pragma once

#include "core/engine/base/json.h"
#include "core/engine/ledger/database.h"

namespace pendrel::DiaryCLI {

// One {"project", "client", "routine_id", "folders"} object per routine, by
// project name in plain text order; the routine identifier in lower case,
// the client null when the project has none or its row cannot be found.
// Database errors are thrown.
JSON list(Database& db);

}  // namespace pendrel::DiaryCLI
