// The assignment sheet (an agent-activity group to a project) and the repository sheet (a project's GitHub link).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/activity_records.h"

class QWidget;

namespace pendrel {

class CompactSheet;
class SheetFrame;

// "Assign" hands the chosen project and the folder wish to `save`; "+ New
// project" calls `newProject`. The sheet never closes itself.
SheetFrame* assignmentEditor(const Activity& activity, const std::vector<Project>& projects,
                             std::function<void(const std::string& target, bool remember)> save,
                             std::function<void()> newProject, QWidget* parent = nullptr);

// The primary button hands the trimmed repository to `save`; a confirmed
// "Unlink…" hands nothing, whatever the field holds. It never closes itself.
CompactSheet* repositoryEditor(const Project& project,
                               std::function<void(const std::optional<std::string>& repository)> save,
                               QWidget* parent = nullptr);

}  // namespace pendrel
