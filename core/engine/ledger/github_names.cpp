// GitHub: repository names and the settings keys derived from them.
#include "core/engine/ledger/github_names.h"

#include "core/engine/base/error.h"
#include "core/platform/unicode.h"

namespace pendrel::GitHub {
namespace {

bool isASCIIAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// owner "/" name, where the owner is an alphanumeric followed by alphanumerics
// and hyphens, and the name one or more alphanumerics, "_", "." and "-". The
// whole text must match: no line terminator may follow.
bool isOwnerSlashName(std::string_view text) {
  const auto slash = text.find('/');
  if (slash == std::string_view::npos || slash == 0) return false;
  const auto owner = text.substr(0, slash);
  const auto name = text.substr(slash + 1);
  if (!isASCIIAlphanumeric(owner.front())) return false;
  for (char c : owner) {
    if (!isASCIIAlphanumeric(c) && c != '-') return false;
  }
  if (name.empty()) return false;
  for (char c : name) {
    if (!isASCIIAlphanumeric(c) && c != '_' && c != '.' && c != '-') return false;
  }
  return name != "." && name != "..";
}

}  // namespace

std::string repoName(std::string_view value) {
  if (value.ends_with('/')) value.remove_suffix(1);
  if (value.ends_with(".git")) value.remove_suffix(4);
  if (!isOwnerSlashName(value)) throw EngineError::invalid("Enter a GitHub repository as owner/repo");
  return unicode::lowercased(value);
}

std::string autoLinkOffKey(std::string_view project) { return "github_autolink_off:" + std::string(project); }

}  // namespace pendrel::GitHub
