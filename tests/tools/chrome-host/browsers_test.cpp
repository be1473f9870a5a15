// The extension origin, the browser table and the manifest places.
#include <gtest/gtest.h>

#include "tests/tools/chrome-host/bridge_fixtures.h"
#include "tools/chrome-host/chrome_wire.h"

namespace pendrel::PendrelChromeWire {
namespace {

using bridge_test::ScopedVariable;

TEST(BrowserTableTest, OriginsAndNames) {
  EXPECT_EQ(hostName, "com.velmorrow.pendrel.chrome");
  EXPECT_TRUE(storeExtensionIDs().empty());
  EXPECT_EQ(allowedOrigins(), std::vector<std::string>{"chrome-extension://nbgdjakfehpilcmonbgdjakfehpilcmo/"});
  std::vector<std::string> names;
  for (const auto& browser : browsers()) {
    names.push_back(browser.name);
    EXPECT_EQ(browser.bundleIDs.size(), 1u) << browser.name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Google Chrome", "Chrome Beta", "Chrome Dev", "Chrome Canary",
                                             "Microsoft Edge", "Edge Beta", "Brave", "Brave Beta", "Arc",
                                             "Vivaldi", "Chromium"}));
}

TEST(BrowserTableTest, KnowsBrowsersByExactIdentifier) {
  struct Case {
    std::optional<std::string> id;
    bool browser;
  };
  const Case cases[] = {
      {std::nullopt, false},
      {"com.google.Chrome", true},
      {"com.google.chrome", false},
      {"company.thebrowser.Browser", true},
      {"com.microsoft.edgemac.Beta", true},
      {"com.microsoft.edgemac.beta", false},
      {"org.chromium.Chromium", true},
      {"com.google.Chrome ", false},
      {"", false},
      {"com.apple.Safari", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isBrowser(c.id), c.browser) << c.id.value_or("(absent)");
  }
}

const Browser& browserNamed(const std::string& name) {
  for (const auto& browser : browsers()) {
    if (browser.name == name) return browser;
  }
  throw std::logic_error("no browser " + name);
}

TEST(ManifestPlaceTest, UnderTheConfigurationFolder) {
  const std::string file = "/NativeMessagingHosts/com.velmorrow.pendrel.chrome.json";
  struct Case {
    std::optional<std::string> config;
    std::string browser;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {std::nullopt, "Google Chrome", "/home/ann/.config/google-chrome" + file},
      {"", "Chromium", "/home/ann/.config/chromium" + file},
      {"relative", "Chromium", "/home/ann/.config/chromium" + file},
      {"/etc/xdg-ann", "Google Chrome", "/etc/xdg-ann/google-chrome" + file},
      {"/cfg/", "Brave Beta", "/cfg/BraveSoftware/Brave-Browser-Beta" + file},
      {"/cfg", "Chrome Dev", "/cfg/google-chrome-unstable" + file},
      {"/cfg", "Edge Beta", "/cfg/microsoft-edge-beta" + file},
      {"/cfg", "Vivaldi", "/cfg/vivaldi" + file},
      {"/cfg", "Arc", std::nullopt},
      {"/cfg", "Chrome Canary", std::nullopt},
  };
  for (const auto& c : cases) {
    ScopedVariable config{"XDG_CONFIG_HOME", c.config};
    EXPECT_EQ(manifest(browserNamed(c.browser), "/home/ann"), c.expected) << c.browser;
  }
}

}  // namespace
}  // namespace pendrel::PendrelChromeWire
