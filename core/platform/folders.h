// Folders found through the environment: the home folder and the XDG folders.
#pragma once

#include <optional>
#include <string>

namespace pendrel {

// The environment variable's value when it is an absolute path; nothing when
// it is unset, empty or relative (the XDG rule for such values).
std::optional<std::string> environmentPath(const char* name);

// The account's home folder from the password database ("" when it has none).
std::string accountHome();

// The account's login shell from the password database ("" when it has none).
std::string accountShell();

// $HOME when set and not empty, else accountHome().
std::string homeFolder();

// $XDG_CONFIG_HOME when it is an absolute path, else home + "/.config".
std::string configFolder(const std::string& home);

// $XDG_DATA_HOME when it is an absolute path, else home + "/.local/share".
std::string dataFolder(const std::string& home);

// $XDG_STATE_HOME when it is an absolute path, else home + "/.local/state".
std::string stateFolder(const std::string& home);

// The per-user temporary folder: $XDG_RUNTIME_DIR, else $TMPDIR, else "/tmp".
std::string userTemporaryFolder();

// folder + "/" + name, without doubling a trailing "/".
std::string joinPath(const std::string& folder, const std::string& name);

}  // namespace pendrel
