// FocusRecorder's sampling step.
#include "app/recorder/focus_recorder.h"

namespace pendrel {

// Filled in with the desktop probe; until then a sample sees nothing.
void FocusRecorder::sample() {}

}  // namespace pendrel
