// GitHub: the site host, repository names as stored, and the settings key of automatic linking.
#pragma once

#include <string>
#include <string_view>

namespace pendrel::GitHub {

// The public host of the code-hosting site that gh serves: remote prefixes,
// pull-request addresses and gh's host arguments all use it.
inline constexpr std::string_view siteHost = "github.com";

// "owner/repo" in lower case, after one trailing "/" and then a trailing
// ".git" are removed; throws EngineError::invalid "Enter a GitHub repository
// as owner/repo" for anything else. Trims nothing.
std::string repoName(std::string_view value);

// The setting key that keeps a project out of automatic repository linking.
std::string autoLinkOffKey(std::string_view project);

}  // namespace pendrel::GitHub
