// FocusRecorder's Chrome profile, Slack and detail settings.
#include "app/recorder/focus_recorder.h"

namespace pendrel {

// Filled in with the profile catalogue; until then there is nothing to read.
void FocusRecorder::refreshChromeProfiles() {}

}  // namespace pendrel
