// The editors' option words.
#include "app/ui/timeline/core/editor_choices.h"

namespace pendrel::EditorChoices {

std::string pickerValue(const std::optional<std::string>& project) { return project.value_or(std::string()); }

std::vector<std::string> projectOptions(const std::string& project) {
  if (project.empty()) return {"--unassign"};
  return {"--project=" + project};
}

std::vector<std::string> ignoreOptions(bool ignored) { return {ignored ? "--unassign" : "--ignore"}; }

}  // namespace pendrel::EditorChoices
