// The GitHub web host that repository, commit and pull-request links are built on.
#pragma once

#include <string_view>

namespace pendrel {

// GitHub's web address, ending in "/".
inline constexpr std::string_view gitHubWeb = "https://github.com/";

}  // namespace pendrel
