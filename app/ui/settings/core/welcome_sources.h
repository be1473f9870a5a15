// WelcomeSources: the tracking sources of the welcome screen's second step: agents with history, the browser and GitHub rows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/model/core/integration_records.h"
#include "app/recorder/core/chrome_bridge.h"

namespace pendrel::WelcomeSources {

// A coding agent whose history the ledger imports, and the paths where its
// history would be; any one that exists means it has history here.
struct AgentCandidate {
  std::string name;
  std::vector<std::string> paths;
};

// Codex, Claude Code and OpenCode, in that order, with the folders and
// databases the import reads as the environment places them now.
std::vector<AgentCandidate> agentCandidates();
// The names of the candidates with a path that exists (a file or a folder),
// in their order; a path that cannot be tested counts as missing.
std::vector<std::string> installedAgents(const std::vector<AgentCandidate>& candidates);
// The agent row's detail: the names joined by `list`, or the line that says
// history will appear.
std::string agentDetail(const std::vector<std::string>& names, const std::string& list);

// What the Websites row offers.
enum class Websites { connected, showExtension, optional };
// Connected once the extension answered, whatever the installation; the
// extension to load while the host is installed; otherwise only "Optional".
Websites websites(bool extensionAnswered, const std::optional<ChromeBridge::Setup>& setup);

// The GitHub row's detail: the state's description, or the hint before any check.
std::string gitHubDetail(const std::optional<GitHubStatus>& status);

}  // namespace pendrel::WelcomeSources
