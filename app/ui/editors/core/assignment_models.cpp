// The assignment and repository sheets' rules.
#include "app/ui/editors/core/assignment_models.h"

#include "app/model/core/display_format.h"
#include "app/ui/kit/core/typed_values.h"

namespace pendrel {

AssignmentModel::AssignmentModel(Activity activity, std::vector<Project> projects)
    : activity(std::move(activity)), projects(std::move(projects)), target(this->activity.project.value_or("")) {}

bool AssignmentModel::canSubmit() const {
  if (target.empty() || projects.empty()) return false;
  return !activity.project || target != *activity.project || remember;
}

std::vector<std::string> AssignmentModel::chips(const std::string& count) const {
  std::vector<std::string> made = {providerName(activity.provider)};
  if (activity.branch) made.push_back(*activity.branch);
  made.push_back(count + " entries");
  return made;
}

RepositoryModel::RepositoryModel(Project project)
    : project(std::move(project)), repo(this->project.githubRepo.value_or("")) {}

bool RepositoryModel::canSubmit() const { return !trimmed(repo).empty(); }

std::string RepositoryModel::primaryTitle() const {
  return project.githubRepo && *project.githubRepo == trimmed(repo) ? "Refresh pull requests" : "Link and refresh";
}

std::string RepositoryModel::unlinkMessage() const {
  return "This clears cached pull requests and routing rules for " + project.name + ".";
}

std::optional<std::string> RepositoryModel::result() const {
  std::string typed = trimmed(repo);
  if (typed.empty()) return std::nullopt;
  return typed;
}

}  // namespace pendrel
