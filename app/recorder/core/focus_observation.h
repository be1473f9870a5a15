// FocusObservation: one once-a-second sample of what the user is doing.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <type_traits>

#include "app/recorder/core/activity_detail.h"
#include "app/recorder/core/focus_rule.h"
#include "app/recorder/core/foreground_app.h"
#include "app/recorder/core/github_page.h"
#include "core/tracking/slack.h"

namespace pendrel {

// The sampler sets the instant, the uptime, the application and the idle
// time; the record step fills in the rest before the sample reaches the
// activity session.
static_assert(std::is_same_v<std::chrono::system_clock::duration, std::chrono::nanoseconds>,
              "wall instants are counted in nanoseconds");

// Time is integer throughout, so that sums and differences are exact and an
// interval of a millisecond or more always spans a millisecond boundary of
// the written document.
struct FocusObservation {
  // Wall-clock instant, in nanoseconds.
  std::chrono::system_clock::time_point at;
  // The monotonic uptime clock at the sample: unaffected by changes of the
  // wall clock, and stopped while the system sleeps.
  std::chrono::nanoseconds uptime{0};
  // Nothing when no application is in front.
  std::optional<ForegroundApp> app;
  // Time since the user's last input.
  std::chrono::milliseconds idle{0};
  std::optional<FocusRule> match = std::nullopt;
  std::optional<GitHubPage> github = std::nullopt;
  std::optional<std::string> client = std::nullopt;
  std::optional<SlackWorkspace> slack = std::nullopt;
  std::optional<std::string> chromeProfileID = std::nullopt;
  // Attached only while the recorder keeps activity details.
  std::optional<ActivityDetail> detail = std::nullopt;
};

}  // namespace pendrel
