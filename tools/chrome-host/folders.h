// Folders the bridge finds through the environment: home and the XDG folders.
#pragma once

#include <optional>
#include <string>

namespace pendrel {

// The environment variable's value when it is an absolute path; nothing when
// it is unset, empty or relative (the XDG rule for such values).
std::optional<std::string> environmentPath(const char* name);

// $HOME when set and not empty, else the account's home from the password database.
std::string homeFolder();

// folder + "/" + name, without doubling a trailing "/".
std::string joinPath(const std::string& folder, const std::string& name);

}  // namespace pendrel
