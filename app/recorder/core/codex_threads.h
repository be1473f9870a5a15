// CodexThreads: the Codex desktop thread in front, recognised by its title and turned into a rule.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/recorder/core/focus_rule.h"
#include "core/platform/app_identity.h"

namespace pendrel::CodexThreads {

inline constexpr std::string_view appID = AppIdentity::codex;

// Thread key to project. Keys are held composed (NFC), so canonically
// equivalent titles are one key.
using ThreadMap = std::map<std::string, std::string>;

// The title with every run of white space made one space, and none at either end.
std::string key(std::string_view title);
// The map of the threads' (title, project) pairs. Titles whose key is empty
// or longer than 150 characters are left out, and so is a key that threads
// of different projects share: it assigns nothing.
ThreadMap projects(const std::vector<std::pair<std::string, std::string>>& threads);
// The window rule ("codex:" + key, automatic "codex", the Codex app id) for
// the thread whose key the title has; for a title the app shortened with a
// final "…", the thread whose key starts with what is left, when every such
// thread has one project. Nothing otherwise.
std::optional<FocusRule> rule(std::string_view title, const ThreadMap& projects);

}  // namespace pendrel::CodexThreads
