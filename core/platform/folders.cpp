// Folders found through the environment.
#include "core/platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace pendrel {

std::optional<std::string> environmentPath(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return std::string(value);
}

namespace {

// One field of the account's password-database entry ("" without one).
std::string accountField(char* passwd::*field) {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry;
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return {};
  }
  return found->*field != nullptr ? found->*field : "";
}

}  // namespace

std::string accountHome() { return accountField(&passwd::pw_dir); }

std::string accountShell() { return accountField(&passwd::pw_shell); }

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  return accountHome();
}

std::string configFolder(const std::string& home) {
  return environmentPath("XDG_CONFIG_HOME").value_or(joinPath(home, ".config"));
}

std::string dataFolder(const std::string& home) {
  return environmentPath("XDG_DATA_HOME").value_or(joinPath(home, ".local/share"));
}

std::string stateFolder(const std::string& home) {
  return environmentPath("XDG_STATE_HOME").value_or(joinPath(home, ".local/state"));
}

std::string userTemporaryFolder() {
  if (auto runtime = environmentPath("XDG_RUNTIME_DIR")) return *runtime;
  if (auto temporary = environmentPath("TMPDIR")) return *temporary;
  return "/tmp";
}

std::string joinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace pendrel
