// Cores: how many processors this process may run on.
#pragma once

namespace pendrel::Cores {

// The processors the process's affinity allows (what taskset or a container
// leaves it), at least 1: more worker threads than this only take turns.
unsigned usable();

}  // namespace pendrel::Cores
