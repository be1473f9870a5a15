// TabReading: the decisions of one browser tab read, from what its sub-reads answered.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/recorder/core/chrome_tabs.h"
#include "app/recorder/core/focus_rule.h"
#include "app/recorder/core/observation_completion.h"
#include "app/recorder/core/tab_address.h"

namespace pendrel::TabReading {

// Whether Chrome itself is asked for its front tab: only Google Chrome, and
// only when the extension gave no tab or a saved website rule is scoped to
// a browser window (only Chrome names its windows).
bool asksChrome(const std::string& appID, const std::optional<TabAddress>& extensionTab,
                const std::vector<FocusRule>& rules);

// Whether the window title is read a second time to confirm the first: there
// was a first, the window is not incognito, and there is a page to go with it.
bool readsSecondTitle(const std::optional<std::string>& firstTitle, const std::optional<TabAddress>& extensionTab,
                      const ChromeTabs::Reading& reading);

// The title that holds for the read: both readings alike, else nothing (the
// user switched windows in between, so neither can be trusted).
std::optional<std::string> verifiedTitle(const std::optional<std::string>& first,
                                         const std::optional<std::string>& second);

// What a completed read records.
struct Completion {
  // An incognito window: recorded as no application at all.
  bool dropApplication = false;
  // The last tab seen no longer stands for what is in front.
  bool clearLastTab = false;
  ObservationCompletion::BrowserView browser;

  friend bool operator==(const Completion&, const Completion&) = default;
};

// The extension's tab first; Chrome's own reading fills in for a missing
// one, and names the window only when both saw the same address.
Completion complete(const std::optional<TabAddress>& extensionTab, const std::optional<std::string>& extensionProfile,
                    const ChromeTabs::Reading& reading, const std::optional<std::string>& profileID,
                    const std::optional<std::string>& verifiedTitle);

}  // namespace pendrel::TabReading
