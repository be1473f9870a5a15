// The operation lists of subsystems not built yet: empty until each subsystem defines its own.
#include "core/engine/engine.h"

namespace pendrel {
namespace {

const std::vector<EngineOperation>& none() {
  static const std::vector<EngineOperation> empty;
  return empty;
}

}  // namespace

// When a subsystem defines its list, its line goes from here and its library
// joins pendrel_engine's link dependencies.
const std::vector<EngineOperation>& SyncOperations::all() { return none(); }
const std::vector<EngineOperation>& ReportOperations::all() { return none(); }
const std::vector<EngineOperation>& NetworkOperations::all() { return none(); }
const std::vector<EngineOperation>& DiaryOperations::all() { return none(); }

}  // namespace pendrel
