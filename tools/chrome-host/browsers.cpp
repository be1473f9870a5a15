// The extension origins, the supported browsers and their manifest places.
#include <algorithm>

#include "tools/chrome-host/chrome_wire.h"
#include "core/platform/folders.h"

namespace pendrel::PendrelChromeWire {

const std::vector<std::string>& storeExtensionIDs() {
  static const std::vector<std::string> ids;
  return ids;
}

const std::vector<std::string>& allowedOrigins() {
  static const std::vector<std::string> origins = [] {
    std::vector<std::string> list{"chrome-extension://" + std::string(extensionID) + "/"};
    for (const auto& id : storeExtensionIDs()) list.push_back("chrome-extension://" + id + "/");
    return list;
  }();
  return origins;
}

const std::vector<Browser>& browsers() {
  // Chrome Canary and Arc have no Linux build: their rows stay for the
  // identifiers, with no folder.
  static const std::vector<Browser> table{
      {"Google Chrome", {"com.google.Chrome"}, "google-chrome"},
      {"Chrome Beta", {"com.google.Chrome.beta"}, "google-chrome-beta"},
      {"Chrome Dev", {"com.google.Chrome.dev"}, "google-chrome-unstable"},
      {"Chrome Canary", {"com.google.Chrome.canary"}, ""},
      {"Microsoft Edge", {"com.microsoft.edgemac"}, "microsoft-edge"},
      {"Edge Beta", {"com.microsoft.edgemac.Beta"}, "microsoft-edge-beta"},
      {"Brave", {"com.brave.Browser"}, "BraveSoftware/Brave-Browser"},
      {"Brave Beta", {"com.brave.Browser.beta"}, "BraveSoftware/Brave-Browser-Beta"},
      {"Arc", {"company.thebrowser.Browser"}, ""},
      {"Vivaldi", {"com.vivaldi.Vivaldi"}, "vivaldi"},
      {"Chromium", {"org.chromium.Chromium"}, "chromium"},
  };
  return table;
}

bool isBrowser(const std::optional<std::string>& bundleID) {
  if (!bundleID) return false;
  return std::any_of(browsers().begin(), browsers().end(), [&](const Browser& browser) {
    return std::find(browser.bundleIDs.begin(), browser.bundleIDs.end(), *bundleID) != browser.bundleIDs.end();
  });
}

std::optional<std::string> manifest(const Browser& browser, const std::string& home) {
  if (browser.folder.empty()) return std::nullopt;
  return joinPath(configFolder(home), browser.folder) + "/NativeMessagingHosts/" + std::string(hostName) + ".json";
}

}  // namespace pendrel::PendrelChromeWire
