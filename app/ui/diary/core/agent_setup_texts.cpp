// The "Connect an agent" client table and steps.
#include "app/ui/diary/core/agent_setup_texts.h"

#include "core/engine/base/json.h"

namespace pendrel {

namespace AgentSetupClients {

std::string_view rawValue(AgentSetupClient client) {
  switch (client) {
    case AgentSetupClient::codex: return "codex";
    case AgentSetupClient::claude: return "claude";
    case AgentSetupClient::chatgpt: return "chatgpt";
    case AgentSetupClient::other: return "other";
  }
  return {};
}

AgentSetupClient parse(std::string_view value) {
  for (const AgentSetupClient client : allCases) {
    if (rawValue(client) == value) return client;
  }
  return AgentSetupClient::codex;
}

std::string_view title(AgentSetupClient client) {
  switch (client) {
    case AgentSetupClient::codex: return "Codex";
    case AgentSetupClient::claude: return "Claude Code";
    case AgentSetupClient::chatgpt: return "ChatGPT app";
    case AgentSetupClient::other: return "Other";
  }
  return {};
}

std::string_view detail(AgentSetupClient client) {
  switch (client) {
    case AgentSetupClient::codex: return "Codex CLI";
    case AgentSetupClient::claude: return "Terminal or desktop";
    case AgentSetupClient::chatgpt: return "Settings on your computer";
    case AgentSetupClient::other: return "Any MCP client";
  }
  return {};
}

std::string_view icon(AgentSetupClient client) {
  switch (client) {
    case AgentSetupClient::codex: return "terminal";
    case AgentSetupClient::claude: return "sparkle";
    case AgentSetupClient::chatgpt: return "macwindow";
    case AgentSetupClient::other: return "point.3.connected.trianglepath.dotted";
  }
  return {};
}

std::optional<std::string_view> registrationPrefix(AgentSetupClient client) {
  switch (client) {
    case AgentSetupClient::codex: return "codex mcp add pendrel";
    case AgentSetupClient::claude: return "claude mcp add --scope user --transport stdio pendrel";
    case AgentSetupClient::chatgpt:
    case AgentSetupClient::other: return std::nullopt;
  }
  return std::nullopt;
}

std::string_view documentation(AgentSetupClient client) {
  switch (client) {
    case AgentSetupClient::codex:
    case AgentSetupClient::chatgpt: return "https://developers.openai.com/docs/extend/mcp?surface=desktop";
    case AgentSetupClient::claude: return "https://code.claude.com/docs/en/mcp";
    case AgentSetupClient::other: return "https://modelcontextprotocol.io/";
  }
  return {};
}

}  // namespace AgentSetupClients

namespace AgentSetupTexts {

namespace {

const SetupStepText tryIt{"Try it", "Ask the agent something about your time.", {"Using Quillfen, list my projects."}};

}  // namespace

std::optional<AgentMCPCommand> command(const std::optional<std::string>& cli, const std::string& database,
                                       bool allowSetup) {
  if (!cli) return std::nullopt;
  return AgentMCPCommand{*cli, database, allowSetup, std::nullopt, false};
}

SetupStepText access(bool allowSetup) {
  return {"Choose what it can do", allowSetup
                                       ? "The agent can also set up clients, projects, folder mappings and tracking rules."
                                       : "The agent can read your ledger but can\u2019t change it."};
}

std::vector<SetupStepText> steps(AgentSetupClient client, const AgentMCPCommand& command) {
  const std::string name(AgentSetupClients::title(client));
  switch (client) {
    case AgentSetupClient::codex:
    case AgentSetupClient::claude: {
      std::string check = "Open a local session and use /mcp to look for pendrel.";
      if (client == AgentSetupClient::claude) check += " In Claude Desktop, use the local Code tab.";
      return {{"Run this once in Terminal",
               "You need the " + name + " command-line tool installed.",
               {command.registration(*AgentSetupClients::registrationPrefix(client))}},
              {"Restart " + name + " and check", check},
              tryIt};
    }
    case AgentSetupClient::chatgpt:
      return {{"Add a server in the ChatGPT app",
               "Open Settings \u2192 MCP servers \u2192 Add server. Name it pendrel and choose STDIO."},
              {"Enter this as the command", std::nullopt, {command.executable}},
              {"Add each argument", "One per line, in this order. Then save and restart the app.", command.arguments()},
              tryIt};
    case AgentSetupClient::other:
      return {{"Add Quillfen to the client\u2019s MCP settings",
               "For clients that read an mcpServers JSON file, such as Cursor or Claude Desktop. Merge it with any "
               "servers you already have.",
               {configuration(command)},
               "JSON"},
              tryIt};
  }
  return {};
}

std::string configuration(const AgentMCPCommand& command) {
  JSON::Array arguments;
  for (const std::string& argument : command.arguments()) arguments.emplace_back(argument);
  // Written in sorted key order: "args" before "command".
  const JSON server = JSON::object({{"args", JSON(std::move(arguments))}, {"command", command.executable}});
  return JSON::object({{"mcpServers", JSON::object({{"pendrel", server}})}}).pythonText(2);
}

std::string documentationLink(AgentSetupClient client) {
  return std::string(AgentSetupClients::title(client)) + " documentation";
}

}  // namespace AgentSetupTexts

}  // namespace pendrel
