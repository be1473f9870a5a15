// Singular and plural counts of commits and pull requests, and what each means.
#include "app/ui/menubar/core/github_activity_texts.h"

#include "app/model/core/display_format.h"

namespace pendrel::GitHubActivityTexts {

namespace {

std::string counted(std::int64_t count, std::string_view locale, std::string_view singular, std::string_view plural) {
  if (count == 1) return std::string(singular);
  return countText(count, locale) + std::string(plural);
}

}  // namespace

std::string commits(std::int64_t count, std::string_view locale) {
  return counted(count, locale, "1 commit", " commits");
}

std::string pullRequests(std::int64_t count, std::string_view locale) {
  return counted(count, locale, "1 pull request", " pull requests");
}

std::string commitsTooltip(std::string_view repo) {
  return "Commits you authored on the default branch of " + std::string(repo);
}

std::string pullRequestsTooltip(std::string_view repo) { return "Pull requests you opened in " + std::string(repo); }

}  // namespace pendrel::GitHubActivityTexts
