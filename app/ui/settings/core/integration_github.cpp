// The GitHub card's values.
#include "app/ui/settings/core/integration_github.h"

namespace pendrel::GitHubCardValues {

IntegrationCardState card(const std::optional<GitHubStatus>& status, const std::optional<std::string>& login) {
  const bool connected = status == GitHubStatus::connected;
  std::optional<std::string> account;
  if (connected) account = login ? "Signed in as @" + *login : "Signed in with GitHub CLI";
  return {
      .title = "GitHub",
      .icon = "chevron.left.forwardslash.chevron.right",
      .connected = connected,
      .problem = std::nullopt,
      .account = std::move(account),
      .purpose = "Matches your time and agent work to pull requests. Uses GitHub CLI, which keeps its own sign-in.",
  };
}

Content content(const std::optional<GitHubStatus>& status, std::int64_t linkedProjects) {
  if (!status) return {};
  if (*status == GitHubStatus::connected) {
    return {.kind = Content::Kind::connected, .repositories = repositoriesText(linkedProjects)};
  }
  const bool missing = *status == GitHubStatus::missing;
  Content steps{.kind = Content::Kind::steps};
  steps.steps = {
      missing ? Step{"Install GitHub CLI in Terminal.", false, "sudo apt install gh"}
              : Step{"GitHub CLI is installed.", true, std::nullopt},
      {"Sign in from Terminal and follow the prompts in your browser.", false, "gh auth login --web"},
      {"Come back and check the sign-in.", false, std::nullopt},
  };
  if (*status == GitHubStatus::unavailable) steps.note = "GitHub CLI did not respond. Check your connection and try again.";
  return steps;
}

std::string repositoriesText(std::int64_t linkedProjects) {
  if (linkedProjects == 0) {
    return "No project has a repository yet. Link one from a project's page: Add menu \u2192 Link GitHub repository\u2026";
  }
  return std::to_string(linkedProjects) + (linkedProjects == 1 ? " project has" : " projects have") +
         " a linked repository. Manage links from each project's page.";
}

}  // namespace pendrel::GitHubCardValues
