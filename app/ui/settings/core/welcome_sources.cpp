// Agent detection by existence only, and the browser and GitHub rows' states.
#include "app/ui/settings/core/welcome_sources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/agents/agent_folders.h"
#include "core/agents/opencode_reader.h"

namespace pendrel::WelcomeSources {

namespace {

std::vector<std::string> entry(const std::map<std::string, std::vector<std::string>>& roots, const std::string& key) {
  const auto found = roots.find(key);
  return found == roots.end() ? std::vector<std::string>() : found->second;
}

bool exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error) && !error;
}

}  // namespace

std::vector<AgentCandidate> agentCandidates() {
  const auto roots = AgentLogs::roots(std::nullopt, std::nullopt);
  return {
      {"Codex", entry(roots, "codex")},
      {"Claude Code", entry(roots, "claude")},
      {"OpenCode", AgentLogs::openCodeDatabases(std::nullopt)},
  };
}

std::vector<std::string> installedAgents(const std::vector<AgentCandidate>& candidates) {
  std::vector<std::string> names;
  for (const AgentCandidate& candidate : candidates) {
    if (std::any_of(candidate.paths.begin(), candidate.paths.end(), exists)) names.push_back(candidate.name);
  }
  return names;
}

std::string agentDetail(const std::vector<std::string>& names, const std::string& list) {
  if (names.empty()) return "Local agent history appears as you use your coding tools.";
  return list;
}

Websites websites(bool extensionAnswered, const std::optional<ChromeBridge::Setup>& setup) {
  if (extensionAnswered) return Websites::connected;
  if (setup && std::holds_alternative<ChromeBridge::Setup::Installed>(setup->outcome)) return Websites::showExtension;
  return Websites::optional;
}

std::string gitHubDetail(const std::optional<GitHubStatus>& status) {
  if (status) return std::string(description(*status));
  return "Check GitHub CLI to connect pull requests.";
}

}  // namespace pendrel::WelcomeSources
