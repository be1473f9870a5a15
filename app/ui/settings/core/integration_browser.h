// The browser extension card's values: its frame, which state block it shows, its set-up steps, and the Chrome
// profile clients' rows, notices, import button and when a choice is saved.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/recorder/core/chrome_bridge.h"
#include "app/ui/kit/core/date_texts.h"
#include "app/ui/settings/core/integration_badge.h"
#include "core/tracking/chrome_profiles.h"

namespace pendrel::BrowserCardValues {

// The extension's state as the card sees it; the reply is Unix milliseconds.
struct Bridge {
  std::optional<ChromeBridge::Setup> setup{};
  std::optional<double> reply{};
  bool helperRunning = false;

  bool connected() const { return helperRunning || reply.has_value(); }
};

IntegrationCardState card(const Bridge& bridge, const DateTexts& dates);

// What the card shows above the profile list. No browser wins over a connection an old reply still shows.
enum class Block { noBrowser, connected, steps };
Block block(const Bridge& bridge);

inline constexpr const char* noBrowserText =
    "No Chromium browser such as Chrome, Edge or Brave is installed for this user.";
inline constexpr const char* connectedText =
    "Choose a Google Chrome profile in a domain or URL rule. You can also set labels such as Work or Personal in the "
    "extension\u2019s toolbar popup.";
// Steps 2 to 4; step 1 is installedText.
inline const std::vector<std::string> laterSteps = {
    "In your browser, open this page and turn on Developer mode. Edge and Brave redirect it to their own page.",
    "Drag the extension folder onto that page, or choose Load unpacked and select it. Remove any older Pendrel for "
    "Chrome first.",
    "Switch to a Chrome tab for a few seconds while tracking is on, then check again.",
};
inline constexpr const char* extensionsAddress = "chrome://extensions";

// Step 1: the browsers the helper was installed for, as a list in the locale ("A and B").
std::string installedText(const std::optional<ChromeBridge::Setup>& setup, const std::string& locale);
bool installed(const std::optional<ChromeBridge::Setup>& setup);

// One Chrome profile's row: its id shows only beside another profile of the same name.
struct ProfileRow {
  std::string id;
  std::string name;
  bool showsID = false;

  friend bool operator==(const ProfileRow&, const ProfileRow&) = default;
};
std::vector<ProfileRow> profileRows(const std::vector<ChromeProfile>& profiles);

// "No Chrome profiles found." or "Create a client to map a profile.", else nothing.
std::optional<std::string> profileNotice(std::size_t profiles, std::size_t clients);
// The import button's title while the catalogue needs an import; nothing otherwise.
std::optional<std::string> importTitle(const ChromeProfile::Catalog& catalog);
// Whether a choice is saved: not while another save runs, nor when it is the client the profile has.
bool savesChoice(const std::map<std::string, std::string>& clients, const std::string& profile,
                 const std::optional<std::string>& choice, bool saving);

}  // namespace pendrel::BrowserCardValues
