// The table from Linux application identities to the core's canonical ids.
#include "core/platform/app_identity.h"

#include <algorithm>
#include <utility>

namespace pendrel::AppIdentity {
namespace {

// Desktop-entry ids of distribution and vendor packages, Flatpak ids, and the
// WM_CLASS classes these applications set.
constexpr std::pair<std::string_view, std::string_view> table[] = {
    {"google-chrome", chrome},
    {"google-chrome-stable", chrome},
    {"google-chrome-beta", chromeBeta},
    {"google-chrome-unstable", chromeDev},
    {"chromium", chromium},
    {"chromium-browser", chromium},
    {"microsoft-edge", edge},
    {"microsoft-edge-stable", edge},
    {"com.microsoft.Edge", edge},
    {"microsoft-edge-beta", edgeBeta},
    {"brave-browser", brave},
    {"brave-browser-stable", brave},
    {"brave-browser-beta", braveBeta},
    {"vivaldi", vivaldi},
    {"vivaldi-stable", vivaldi},
    {"slack", slack},
    {"com.slack.Slack", slack},
    {"claude-desktop", claude},
    {"xscreensaver", screenSaver},
    {"gnome-screensaver", screenSaver},
    {"light-locker", screenSaver},
    {"xsecurelock", screenSaver},
    {"i3lock", screenSaver},
};

bool equalIgnoringASCIICase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::string canonicalID(std::string_view linuxIdentity) {
  for (const auto& [identity, canonical] : table) {
    if (equalIgnoringASCIICase(identity, linuxIdentity)) return std::string(canonical);
  }
  return std::string(linuxIdentity);
}

}  // namespace pendrel::AppIdentity
