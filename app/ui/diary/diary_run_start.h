// DiaryRunStart: starting a diary run as a child that outlives its starter.
#pragma once

#include "app/ui/diary/core/diary_forced_run.h"

namespace pendrel::DiaryRunStart {

// Starts the run with null standard streams and never waits for it; throws
// std::runtime_error with the reason when it does not start. Safe from any thread.
void detached(const DiaryForcedRun::Launch& launch);

}  // namespace pendrel::DiaryRunStart
