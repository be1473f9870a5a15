// Raw values of the project page's tabs.
#include "app/navigation/project_tab.h"

namespace pendrel {

std::string_view rawValue(ProjectTab tab) { return tab == ProjectTab::activity ? "Activity" : "Settings"; }

std::optional<ProjectTab> projectTab(std::string_view raw) {
  for (ProjectTab tab : allProjectTabs) {
    if (rawValue(tab) == raw) return tab;
  }
  return std::nullopt;
}

}  // namespace pendrel
