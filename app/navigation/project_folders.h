// Project folders: the folder list's rows and texts, the folder commands, and the notice of an add.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/model/core/activity_records.h"

namespace pendrel::ProjectFolders {

// The mapped folders with their repositories; plain folders, without one, when the project lists no sources.
std::vector<FolderSource> sources(const Project& project);

// "Agent work in these folders and their worktrees goes to Acme › Site." or,
// without folders, the invitation to add them; the client and " › " lead
// the name when the project has a client.
std::string explanation(const Project& project);

// What a folder row offers for the folder's repository.
enum class RepositoryPart {
  // The folder has no repository.
  none,
  // The folder's repository is the project's (case ignored): a checkmark label.
  linked,
  // The project is linked to another repository: the folder's shown as plain text.
  other,
  // The project has no repository: a "Link <repo>" button.
  offer,
};
RepositoryPart repositoryPart(const FolderSource& source, const Project& project);

// "GitHub", or the linked repository.
std::string gitHubTitle(const Project& project);
// "Manage…" with a repository, else "Link repository…".
std::string gitHubButton(const Project& project);

// The commands over the project of that name.
std::vector<std::string> mapCommand(const std::string& project, const std::string& folder);
std::vector<std::string> unmapCommand(const std::string& project, const std::string& folder);
std::vector<std::string> autolinkCommand(const std::string& project);

// "Folder added" or "3 folders added", then ", linked to owner/repo" when
// the project had no repository and the new snapshot's project of that name has one.
std::string addedNotice(std::size_t folders, const Project& before, const std::vector<Project>& after);

}  // namespace pendrel::ProjectFolders
