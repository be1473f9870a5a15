// SyncOperations: the agent import as engine operations.
#pragma once

#include <vector>

#include "core/engine/operation.h"

namespace pendrel::SyncOperations {

// sync_agents, import_harness_usage.
const std::vector<EngineOperation>& all();

}  // namespace pendrel::SyncOperations
