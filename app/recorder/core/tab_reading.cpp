// TabReading: when Chrome and the window title are asked, and what a finished read records.
#include "app/recorder/core/tab_reading.h"

#include <algorithm>

namespace pendrel::TabReading {

using Kind = ChromeTabs::Reading::Kind;

bool asksChrome(const std::string& appID, const std::optional<TabAddress>& extensionTab,
                const std::vector<FocusRule>& rules) {
  if (appID != ChromeTabs::bundleID) return false;
  if (!extensionTab) return true;
  return std::ranges::any_of(rules, [](const FocusRule& rule) { return rule.needsBrowserTab() && rule.appScope; });
}

bool readsSecondTitle(const std::optional<std::string>& firstTitle, const std::optional<TabAddress>& extensionTab,
                      const ChromeTabs::Reading& reading) {
  return firstTitle && reading.kind != Kind::privateWindow && (extensionTab || reading.kind != Kind::unavailable);
}

std::optional<std::string> verifiedTitle(const std::optional<std::string>& first,
                                         const std::optional<std::string>& second) {
  if (!first || !second || *first != *second) return std::nullopt;
  return first;
}

Completion complete(const std::optional<TabAddress>& extensionTab, const std::optional<std::string>& extensionProfile,
                    const ChromeTabs::Reading& reading, const std::optional<std::string>& profileID,
                    const std::optional<std::string>& verifiedTitle) {
  if (reading.kind == Kind::privateWindow) return {.dropApplication = true, .clearLastTab = true, .browser = {}};
  const ObservationCompletion::BrowserView profileOnly{.chromeProfileID = profileID, .browserTitle = verifiedTitle};
  if (!extensionTab) {
    if (reading.kind == Kind::tab && reading.address) {
      return {.browser = {.tab = reading.address,
                          .chromeWindow = reading.windowName,
                          .chromeProfileID = profileID,
                          .browserTitle = verifiedTitle}};
    }
    return {.clearLastTab = true, .browser = profileOnly};
  }
  const bool sameAddress = reading.kind == Kind::tab && reading.address == extensionTab;
  return {.browser = {.tab = extensionTab,
                      .chromeWindow = sameAddress ? reading.windowName : std::nullopt,
                      .chromeProfile = extensionProfile,
                      .chromeProfileID = profileID,
                      .browserTitle = verifiedTitle}};
}

}  // namespace pendrel::TabReading
