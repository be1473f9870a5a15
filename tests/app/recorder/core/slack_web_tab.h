// A browser tab on a Slack channel of the web client, as the recorder last saw it.
#pragma once

#include <string>

#include "app/recorder/core/chrome_observation.h"

namespace pendrel::test {

// The channel's name holds the word "Atlas"; nothing resolved yet.
inline ChromeObservation slackWebTab(const std::string& workspace = "T0123") {
  return {*TabAddress::parse("https://app.slack.com/client/" + workspace + "/C0456"),
          std::nullopt,
          std::nullopt,
          std::nullopt,
          ForegroundApp{"com.google.Chrome", "Google Chrome"},
          "atlas-launch (Channel) - Acme - Slack",
          FocusRule::Resolution::unmatched()};
}

}  // namespace pendrel::test
