// The option words both calendar editors hand back: a project, no project, ignore or restore.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pendrel::EditorChoices {

// The picker's value for a project or none: the name, or the empty text.
std::string pickerValue(const std::optional<std::string>& project);

// "--project=" joined to the name, or "--unassign" for the empty text.
std::vector<std::string> projectOptions(const std::string& project);

// "--unassign" sends ignored time back to review; anything else is ignored with "--ignore".
std::vector<std::string> ignoreOptions(bool ignored);

}  // namespace pendrel::EditorChoices
