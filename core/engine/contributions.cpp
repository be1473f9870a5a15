// GitHub sign-in status, author login and contribution counts through gh's status, configuration and search calls.
#include "core/engine/contributions.h"

#include <cstdlib>
#include <string_view>

#include "core/engine/error.h"
#include "core/engine/git.h"
#include "core/platform/unicode.h"

namespace pendrel::GitHub {
namespace {

using namespace std::chrono_literals;

std::optional<std::string> ghPathIfInstalled() {
  try {
    return ghPath();
  } catch (const EngineError&) {
    return std::nullopt;
  }
}

bool isSetAndNotEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

bool isLogin(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!allowed) return false;
  }
  return true;
}

// The login that a gh call prints, in lower case; absent for a failed call or
// anything but letters, digits and hyphens.
std::optional<std::string> readLogin(const std::string& path, const std::vector<std::string>& arguments,
                                     std::chrono::duration<double> timeout) {
  const auto result = gh(path, arguments, timeout);
  if (!result || result->status != 0) return std::nullopt;
  const auto login = unicode::trimmed(result->output);
  if (!isLogin(login)) return std::nullopt;
  return unicode::lowercased(login);
}

}  // namespace

JSON authStatus() {
  const auto path = ghPathIfInstalled();
  if (!path) return JSON::object({{"status", "missing"}});
  const auto status = gh(*path, {"auth", "status", "--hostname", std::string(siteHost)}, 15s);
  if (!status) return JSON::object({{"status", "unavailable"}});
  if (status->status != 0) return JSON::object({{"status", "unverified"}});
  std::optional<std::string> login;
  if (const auto user = gh(*path, {"api", "user", "--jq", ".login"}, 15s); user && user->status == 0) {
    const auto trimmed = unicode::trimmed(user->output);
    if (!trimmed.empty()) login = std::string(trimmed);
  }
  return JSON::object({{"status", "connected"}, {"login", JSON::optional(login)}});
}

std::future<std::optional<std::string>> contributionAuthor() {
  return std::async(std::launch::async, []() -> std::optional<std::string> {
    const auto path = ghPathIfInstalled();
    if (!path) return std::nullopt;
    const std::string host(siteHost);
    // The configured user answers at once, but a token in the environment
    // may belong to someone else; only the site knows whose it is.
    if (!isSetAndNotEmpty("GH_TOKEN") && !isSetAndNotEmpty("GITHUB_TOKEN")) {
      if (auto login = readLogin(*path, {"config", "get", "user", "--host", host}, 2s)) return login;
    }
    return readLogin(*path, {"api", "--hostname", host, "user", "--jq", ".login"}, 10s);
  });
}

}  // namespace pendrel::GitHub
