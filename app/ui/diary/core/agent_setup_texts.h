// The "Connect an agent" sheet's clients, its steps for each, and the JSON for clients that read an mcpServers file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/diary/core/setup_step_text.h"
#include "core/engine/agent_mcp_command.h"

namespace pendrel {

// The agent client a person connects, in the picker's order.
enum class AgentSetupClient { codex, claude, chatgpt, other };

namespace AgentSetupClients {

inline constexpr std::array<AgentSetupClient, 4> allCases = {AgentSetupClient::codex, AgentSetupClient::claude,
                                                             AgentSetupClient::chatgpt, AgentSetupClient::other};
// The user default that remembers the last choice.
inline constexpr std::string_view settingsKey = "agentSetupClient";

std::string_view rawValue(AgentSetupClient client);
// Any value that names no client reads as codex.
AgentSetupClient parse(std::string_view rawValue);
std::string_view title(AgentSetupClient client);
std::string_view detail(AgentSetupClient client);
std::string_view icon(AgentSetupClient client);
// The client's own command that adds a server named pendrel; none for the app and other clients.
std::optional<std::string_view> registrationPrefix(AgentSetupClient client);
// The page that explains the client's MCP servers.
std::string_view documentation(AgentSetupClient client);

}  // namespace AgentSetupClients

namespace AgentSetupTexts {

inline constexpr std::string_view title = "Connect an agent";
inline constexpr std::string_view subtitle =
    "Lets a local agent read your Quillfen projects, activity and reports through MCP.";
inline constexpr std::string_view missingTool = "The command-line tool is missing from this Quillfen build.";
inline constexpr std::string_view readOnly = "Read only";
inline constexpr std::string_view readAndSetUp = "Read and set up";

// The server command for the bundled tool, read-only unless set-up is allowed; none without the tool.
std::optional<AgentMCPCommand> command(const std::optional<std::string>& cli, const std::string& database,
                                       bool allowSetup);
// Step 1, which holds the access choice.
SetupStepText access(bool allowSetup);
// The steps after the first, for the client and the command.
std::vector<SetupStepText> steps(AgentSetupClient client, const AgentMCPCommand& command);
// {"mcpServers": {"pendrel": {"args": [...], "command": ...}}}, indented by
// two, keys sorted, "/" as it is.
std::string configuration(const AgentMCPCommand& command);
// The footer link: the client's title and " documentation".
std::string documentationLink(AgentSetupClient client);

}  // namespace AgentSetupTexts

}  // namespace pendrel
