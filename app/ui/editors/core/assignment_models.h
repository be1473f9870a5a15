// The assignment and repository sheets' models: what they show, when they may submit, and what they hand back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/model/core/activity_records.h"

namespace pendrel {

struct AssignmentModel {
  Activity activity;
  std::vector<Project> projects;
  // Starts at the group's current project.
  std::string target;
  bool remember = false;

  AssignmentModel(Activity activity, std::vector<Project> projects);

  // A project, and not the group's own unless the folder is to follow it.
  bool canSubmit() const;
  std::string title() const { return activity.folderName(); }
  // The agent, the branch and the entry count (always "entries"), each when present; the count is written by the caller.
  std::vector<std::string> chips(const std::string& count) const;
  bool showsFolderOption() const { return activity.folder.has_value(); }
};

struct RepositoryModel {
  Project project;
  // Starts at the linked repository.
  std::string repo;

  explicit RepositoryModel(Project project);

  bool canSubmit() const;
  // "Refresh pull requests" only for exactly the linked name, trimmed.
  std::string primaryTitle() const;
  bool showsUnlink() const { return project.githubRepo.has_value(); }
  std::string unlinkMessage() const;
  // The trimmed repository; nothing while it is empty.
  std::optional<std::string> result() const;
};

}  // namespace pendrel
