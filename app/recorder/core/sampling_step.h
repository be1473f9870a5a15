// SamplingStep: what one tick makes of the window in front, and which road its sample takes.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "app/recorder/core/foreground_app.h"

namespace pendrel::SamplingStep {

// The application a sample records for the window in front: nothing for the
// login window and screen lockers (they stand in front of the session, not
// of work) nor for a window without a name; an identity-less window goes by
// its name.
std::optional<ForegroundApp> foreground(std::string_view id, std::string_view name);

// Whether the tick asks the browser which tab it shows: a supported browser
// in front, whose process is known (an answer is checked against it), and a
// user active within the idle limit. Every other tick is recorded at once.
bool readsTab(const std::optional<ForegroundApp>& app, bool processKnown, std::chrono::milliseconds idle);

}  // namespace pendrel::SamplingStep
