// ProjectTab: the tabs of a project's page, stored by their raw values.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace pendrel {

enum class ProjectTab { activity, settings };

inline constexpr std::array<ProjectTab, 2> allProjectTabs = {ProjectTab::activity, ProjectTab::settings};

// "Activity" or "Settings"; also the tab's identity.
std::string_view rawValue(ProjectTab tab);
// The tab whose raw value is exactly the text (case-sensitive), or nothing.
std::optional<ProjectTab> projectTab(std::string_view raw);

}  // namespace pendrel
