// Observed: applications and details built from texts that other programs hand over.
#pragma once

#include <string_view>

#include "app/recorder/core/activity_detail.h"
#include "app/recorder/core/foreground_app.h"

// Window titles and application names come from other programs and need not
// be valid UTF-8. They are repaired (each ill-formed sequence becomes U+FFFD)
// before they enter an observation, so that comparisons, the detail map and
// the written document all see the same valid text.
namespace pendrel::Observed {

ForegroundApp app(std::string_view id, std::string_view name);
ActivityDetail detail(std::string_view title, std::string_view address);

}  // namespace pendrel::Observed
