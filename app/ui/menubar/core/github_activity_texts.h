// The texts of a project's GitHub activity row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pendrel::GitHubActivityTexts {

// "1 commit", else the count grouped by the locale (an ICU name such as
// "en_US") and " commits"; zero is plural.
std::string commits(std::int64_t count, std::string_view locale);
// "1 pull request", else the grouped count and " pull requests".
std::string pullRequests(std::int64_t count, std::string_view locale);

std::string commitsTooltip(std::string_view repo);
std::string pullRequestsTooltip(std::string_view repo);

}  // namespace pendrel::GitHubActivityTexts
