// FocusObservation: one once-a-second sample of what the user is doing.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "app/recorder/core/activity_detail.h"
#include "app/recorder/core/focus_rule.h"
#include "app/recorder/core/foreground_app.h"
#include "app/recorder/core/github_page.h"
#include "core/tracking/slack.h"

namespace pendrel {

// The sampler sets the instant, the uptime, the application and the idle
// time; the record step fills in the rest before the sample reaches the
// activity session.
struct FocusObservation {
  std::chrono::system_clock::time_point at;
  // The monotonic uptime clock at the sample, in seconds: unaffected by
  // changes of the wall clock.
  double uptime = 0;
  // Nothing when no application is in front.
  std::optional<ForegroundApp> app;
  // Seconds since the user's last input.
  double idle = 0;
  std::optional<FocusRule> match = std::nullopt;
  std::optional<GitHubPage> github = std::nullopt;
  std::optional<std::string> client = std::nullopt;
  std::optional<SlackWorkspace> slack = std::nullopt;
  std::optional<std::string> chromeProfileID = std::nullopt;
  // Attached only while the recorder keeps activity details.
  std::optional<ActivityDetail> detail = std::nullopt;
};

}  // namespace pendrel
