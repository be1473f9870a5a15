// Linux application identities mapped to the core's canonical application ids.
#include "core/platform/app_identity.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

TEST(AppIdentityTest, MapsDesktopEntriesAndWindowClasses) {
  struct Case {
    std::string identity;
    std::string canonical;
  };
  const Case cases[] = {
      {"google-chrome", "com.google.Chrome"},
      {"google-chrome-stable", "com.google.Chrome"},
      {"Google-chrome", "com.google.Chrome"},  // the WM_CLASS class form
      {"google-chrome-beta", "com.google.Chrome.beta"},
      {"google-chrome-unstable", "com.google.Chrome.dev"},
      {"chromium", "org.chromium.Chromium"},
      {"Chromium-browser", "org.chromium.Chromium"},
      {"microsoft-edge", "com.microsoft.edgemac"},
      {"com.microsoft.Edge", "com.microsoft.edgemac"},
      {"microsoft-edge-beta", "com.microsoft.edgemac.Beta"},
      {"brave-browser", "com.brave.Browser"},
      {"brave-browser-beta", "com.brave.Browser.beta"},
      {"Vivaldi-stable", "com.vivaldi.Vivaldi"},
      {"slack", "com.tinyspeck.slackmacgap"},
      {"Slack", "com.tinyspeck.slackmacgap"},
      {"com.slack.Slack", "com.tinyspeck.slackmacgap"},
      {"claude-desktop", "com.anthropic.claudefordesktop"},
      {"xscreensaver", "com.apple.ScreenSaver.Engine"},
      // Unknown identities, and ids already canonical, stay as they are.
      {"org.gnome.Nautilus", "org.gnome.Nautilus"},
      {"firefox", "firefox"},
      {"com.google.Chrome", "com.google.Chrome"},
      {"slack-desktop", "slack-desktop"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AppIdentity::canonicalID(c.identity), c.canonical) << c.identity;
}

}  // namespace
}  // namespace pendrel
