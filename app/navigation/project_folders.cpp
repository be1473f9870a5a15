// The folder list's values and texts, and the folder commands with the notice they end in.
#include "app/navigation/project_folders.h"

#include <algorithm>

#include "app/model/core/command_arguments.h"
#include "core/platform/unicode.h"

namespace pendrel::ProjectFolders {

namespace {

// "Acme › " for a project with a client.
std::string clientPrefix(const Project& project) {
  return project.client ? *project.client + " \u203A " : std::string();
}

}  // namespace

std::vector<FolderSource> sources(const Project& project) {
  if (project.folderSources) return *project.folderSources;
  std::vector<FolderSource> out;
  for (const std::string& folder : project.folders) out.push_back({folder, std::nullopt});
  return out;
}

std::string explanation(const Project& project) {
  if (!sources(project).empty()) {
    return "Agent work in these folders and their worktrees goes to " + clientPrefix(project) + project.name + ".";
  }
  return "Add the folders you work in for " + clientPrefix(project) + project.name +
         ". Agent work in them and their worktrees is matched to this project automatically.";
}

RepositoryPart repositoryPart(const FolderSource& source, const Project& project) {
  if (!source.repo) return RepositoryPart::none;
  // Repository names on GitHub are case-insensitive.
  if (unicode::caseFolded(*source.repo) == unicode::caseFolded(project.githubRepo.value_or(""))) {
    return RepositoryPart::linked;
  }
  return project.githubRepo ? RepositoryPart::other : RepositoryPart::offer;
}

std::string gitHubTitle(const Project& project) { return project.githubRepo.value_or("GitHub"); }

std::string gitHubButton(const Project& project) {
  return project.githubRepo ? "Manage\u2026" : "Link repository\u2026";
}

std::vector<std::string> mapCommand(const std::string& project, const std::string& folder) {
  return CommandArguments({"project", "map"}).positional(project).positional(folder).vector();
}

std::vector<std::string> unmapCommand(const std::string& project, const std::string& folder) {
  return CommandArguments({"project", "unmap"}).positional(project).positional(folder).vector();
}

std::vector<std::string> autolinkCommand(const std::string& project) {
  return CommandArguments({"github", "autolink"}).option("--project", project).vector();
}

std::string addedNotice(std::size_t folders, const Project& before, const std::vector<Project>& after) {
  std::string notice = folders == 1 ? "Folder added" : std::to_string(folders) + " folders added";
  if (before.githubRepo) return notice;
  const auto now = std::find_if(after.begin(), after.end(), [&](const Project& p) { return p.name == before.name; });
  if (now != after.end() && now->githubRepo) notice += ", linked to " + *now->githubRepo;
  return notice;
}

}  // namespace pendrel::ProjectFolders
