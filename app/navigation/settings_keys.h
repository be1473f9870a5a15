// The user settings the windows share, by key, with their values when the key is absent.
#pragma once

#include <string_view>

namespace pendrel::SettingsKeys {

// The settings window's page, by its raw value.
inline constexpr std::string_view settingsTab = "settingsTab";
inline constexpr std::string_view defaultSettingsTab = "General";
inline constexpr std::string_view integrationsSettingsTab = "Integrations";
inline constexpr std::string_view pricingSettingsTab = "Pricing";
// The JSON array of the ids of the collapsed sidebar groups.
inline constexpr std::string_view collapsedSidebarGroups = "collapsedSidebarGroups";
inline constexpr std::string_view hasSeenWelcome = "hasSeenWelcome";
// Whether the main window's right-hand column shows the Today panel.
inline constexpr std::string_view showInspector = "showInspector";
// The end of the current snooze.
inline constexpr std::string_view snoozedUntil = "snoozedUntil";

}  // namespace pendrel::SettingsKeys
