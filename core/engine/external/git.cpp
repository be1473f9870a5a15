// GitHub: the git and gh runners, gh lookup, folder remotes and HEAD commits.
#include "core/engine/external/git.h"

#include <sys/stat.h>

#include <map>
#include <system_error>

#include "core/engine/base/error.h"
#include "core/engine/ledger/github_names.h"
#include "core/platform/process.h"
#include "core/platform/unicode.h"

namespace pendrel::GitHub {
namespace {

using namespace std::chrono_literals;

constexpr auto gitTimeLimit = 2000ms;
// What gh is asked for here (a login, a search total, 150 pull requests) is
// far smaller; its messages are a few lines.
constexpr std::size_t ghOutputLimit = std::size_t{8} << 20;
constexpr std::size_t ghErrorLimit = std::size_t{64} << 10;

// Folders come from outside, and a repository's own configuration may name
// programs. These keep a read-only query from running any of them: no pager,
// no file-system monitor hook, and no transport at all (a partial clone would
// otherwise fetch a missing object through the repository's ssh command).
const std::vector<std::string> gitSafetyOptions = {
    "--no-pager", "-c", "core.fsmonitor=false", "-c", "protocol.allow=never"};

// Where gh lives when PATH does not name its folder: Homebrew on Linux, then a
// hand install.
const std::vector<std::string> ghFallbacks = {"/home/linuxbrew/.linuxbrew/bin/gh", "/usr/local/bin/gh"};

bool isDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isLowerHexCommit(std::string_view text) {
  if (text.size() != 40) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The name of the repository a remote address on the site host points at.
std::optional<std::string> remoteRepo(const std::string& address) {
  const std::string host(siteHost);
  const std::string prefixes[] = {"https://" + host + "/", "ssh://git@" + host + "/", "git@" + host + ":"};
  const std::string lowered = unicode::lowercased(address);
  for (const auto& prefix : prefixes) {
    if (!lowered.starts_with(prefix)) continue;
    try {
      return repoName(std::string_view(address).substr(prefix.size()));
    } catch (const EngineError&) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<GitResult> git(const std::vector<std::string>& arguments) {
  Process::Request request;
  request.program = "/usr/bin/git";
  request.arguments = gitSafetyOptions;
  request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
  request.environment.removePrefix("GIT_");
  request.captureError = false;
  request.timeLimit = gitTimeLimit;
  try {
    auto result = Process::run(request);
    if (result.timedOut) return std::nullopt;
    return GitResult{result.status, std::move(result.output)};
  } catch (const std::system_error&) {
    return std::nullopt;
  } catch (const Process::OutputTooLarge&) {
    return std::nullopt;
  }
}

std::optional<GhResult> gh(const std::string& path, const std::vector<std::string>& arguments,
                           std::chrono::duration<double> timeout) {
  Process::Request request;
  request.program = path;
  request.arguments = arguments;
  request.environment.set("GH_PROMPT_DISABLED", "1");
  request.timeLimit = std::chrono::ceil<std::chrono::milliseconds>(timeout);
  request.stopSignal = SIGTERM;
  request.outputLimit = ghOutputLimit;
  request.errorLimit = ghErrorLimit;
  try {
    const auto result = Process::run(request);
    if (result.timedOut) return std::nullopt;
    return GhResult{result.status, unicode::decodeLossy(result.output), unicode::decodeLossy(result.error)};
  } catch (const std::system_error&) {
    return std::nullopt;
  } catch (const Process::OutputTooLarge& error) {
    return GhResult{1, "", error.what()};
  }
}

std::string ghPath() {
  std::vector<std::string> candidates = Process::pathCandidates("gh");
  candidates.insert(candidates.end(), ghFallbacks.begin(), ghFallbacks.end());
  for (const auto& candidate : candidates) {
    if (Process::isExecutableFile(candidate)) return candidate;
  }
  throw EngineError::invalid("Install GitHub CLI and sign in with gh auth login");
}

std::vector<std::string> worktreeRepos(const std::string& folder) {
  if (!isDirectory(folder)) return {};
  const auto result = git({"-C", folder, "config", "--local", "--no-includes", "--null", "--get-regexp",
                           "^remote\\.(origin|upstream)\\.url$"});
  if (!result || result->status != 0) return {};
  const std::string text = unicode::decodeLossy(result->output);
  std::map<std::string, std::string, std::less<>> names;
  std::string_view rest(text);
  while (true) {
    const auto end = rest.find('\0');
    const auto entry = rest.substr(0, end);
    const auto lineFeed = entry.find('\n');
    const auto key = entry.substr(0, lineFeed);
    const auto value = lineFeed == std::string_view::npos ? std::string_view() : entry.substr(lineFeed + 1);
    if (!names.contains(key)) {
      if (auto name = remoteRepo(std::string(value))) names.emplace(key, std::move(*name));
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  std::vector<std::string> repos;
  for (const char* key : {"remote.origin.url", "remote.upstream.url"}) {
    if (const auto found = names.find(key); found != names.end()) repos.push_back(found->second);
  }
  return repos;
}

std::optional<std::string> headCommit(const std::string& folder) {
  const auto result = git({"-C", folder, "rev-parse", "--verify", "--quiet", "HEAD"});
  if (!result || result->status != 0) return std::nullopt;
  const std::string text = unicode::decodeLossy(result->output);
  const auto commit = unicode::trimmed(text);
  if (!isLowerHexCommit(commit)) return std::nullopt;
  return std::string(commit);
}

}  // namespace pendrel::GitHub
