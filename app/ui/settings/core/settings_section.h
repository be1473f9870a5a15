// SettingsSection: the settings window's pages, their picker texts and the raw values stored under "settingsTab".
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace pendrel {

enum class SettingsSection { general, integrations, ai, privacy };

namespace SettingsSections {

// In the picker's order.
inline constexpr std::array<SettingsSection, 4> all = {SettingsSection::general, SettingsSection::integrations,
                                                        SettingsSection::ai, SettingsSection::privacy};

// The page's title, which is also the value stored for it.
std::string_view rawValue(SettingsSection section);
// The page of exactly one raw value (case-sensitive), else nothing.
std::optional<SettingsSection> parse(std::string_view raw);
// The page a stored value names; General for anything else.
SettingsSection stored(std::string_view raw);
// The picker's line under the title.
std::string_view detail(SettingsSection section);
// The symbol drawn before the title.
std::string_view icon(SettingsSection section);
// The header's subtitle while the page is shown.
std::string_view summary(SettingsSection section);

}  // namespace SettingsSections

}  // namespace pendrel
