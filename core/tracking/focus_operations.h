// FocusOperations: the tracking core's list of engine operations.
#pragma once

#include <vector>

#include "core/engine/operation.h"

namespace pendrel::FocusOperations {

// Recording and recovery first, then settings, rules, repositories and the
// readers, in the order of the engine's table; built once on first use.
const std::vector<EngineOperation>& all();

}  // namespace pendrel::FocusOperations
