// AppIdentity: the canonical application ids of the core and the Linux identities that map to them.
#pragma once

#include <string>
#include <string_view>

namespace pendrel::AppIdentity {

// Canonical ids the core's rules and stored activity refer to.
inline constexpr std::string_view chrome = "com.google.Chrome";
inline constexpr std::string_view chromeBeta = "com.google.Chrome.beta";
inline constexpr std::string_view chromeDev = "com.google.Chrome.dev";
inline constexpr std::string_view chromeCanary = "com.google.Chrome.canary";
inline constexpr std::string_view edge = "com.microsoft.edgemac";
inline constexpr std::string_view edgeBeta = "com.microsoft.edgemac.Beta";
inline constexpr std::string_view brave = "com.brave.Browser";
inline constexpr std::string_view braveBeta = "com.brave.Browser.beta";
inline constexpr std::string_view arc = "company.thebrowser.Browser";
inline constexpr std::string_view vivaldi = "com.vivaldi.Vivaldi";
inline constexpr std::string_view chromium = "org.chromium.Chromium";
inline constexpr std::string_view slack = "com.tinyspeck.slackmacgap";
inline constexpr std::string_view codex = "com.openai.codex";
inline constexpr std::string_view claude = "com.anthropic.claudefordesktop";
inline constexpr std::string_view loginWindow = "com.apple.loginwindow";
inline constexpr std::string_view screenSaver = "com.apple.ScreenSaver.Engine";

// The canonical id of the application that a Linux identity (a desktop-entry
// id without ".desktop", else a WM_CLASS class) names. Identities are matched
// without regard to ASCII letter case, since WM_CLASS classes capitalise what
// desktop-entry ids write in lower case. An identity the table does not know
// is returned unchanged.
std::string canonicalID(std::string_view linuxIdentity);

}  // namespace pendrel::AppIdentity
