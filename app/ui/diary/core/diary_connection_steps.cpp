// The diary MCP steps built from the server command and the diary schedule's server names and instructions.
#include "app/ui/diary/core/diary_connection_steps.h"

#include "core/diary/diary_schedule.h"
#include "core/engine/agent_mcp_command.h"

namespace pendrel::DiaryConnectionSteps {

namespace {

std::string title(DiaryAgent agent) { return std::string(DiaryAgents::title(agent)); }

std::string registration(DiaryAgent agent, std::string_view server, const AgentMCPCommand& command) {
  return command.registration(std::string(registrationPrefix(agent)) + std::string(server));
}

}  // namespace

std::string_view registrationPrefix(DiaryAgent agent) {
  switch (agent) {
    case DiaryAgent::codex: return "codex mcp add ";
    case DiaryAgent::claude: return "claude mcp add --scope user --transport stdio ";
  }
  return {};
}

SetupStepText chooseAgent(bool allProjects) {
  if (!allProjects) return {"Choose the agent", std::nullopt};
  return {"Choose the agent",
          "One connection writes every project\u2019s daily entry, each with its own brief, and the retrospectives for "
          "each project and for all projects combined."};
}

SetupStepText createConnection() {
  return {"Create the connection", "Saves this brief and gives the project its own Diary connection."};
}

std::array<SetupStepText, 2> workspaceSetup(DiaryAgent agent, const std::string& cli, const std::string& database) {
  const AgentMCPCommand command{cli, database, false, std::nullopt, true};
  return {{
      {"Register the connection",
       "Run this once in Terminal. Projects with a saved diary are included; save a brief for each project first.",
       {registration(agent, DiarySchedule::workspaceServer, command)}},
      {"Ask for the diary",
       "Send this from " + title(agent) +
           ", or make it a daily task there. The Diary shows the agent as connected while its session is open.",
       {DiarySchedule::workspaceInstruction(DiarySchedule::workspaceServer)}},
  }};
}

std::array<SetupStepText, 2> manualSetup(DiaryAgent agent, const UUID& routine, const std::string& cli,
                                         const std::string& database) {
  const AgentMCPCommand command{cli, database, false, routine, false};
  const std::string server = DiarySchedule::manualServer(routine);
  return {{
      {"Register the connection",
       "Run this once in Terminal. It connects " + title(agent) + " to this project\u2019s diary.",
       {registration(agent, server, command)}},
      {"Ask for an entry",
       "Send this from any " + title(agent) +
           " conversation that should write the diary. If no workday is due, it writes the latest one.",
       {DiarySchedule::instruction(server, true)}},
  }};
}

Following following(bool allProjects, bool hasCLI, bool hasSaved) {
  if (allProjects && hasCLI) return Following::workspace;
  if (hasSaved && hasCLI) return Following::manual;
  return Following::create;
}

}  // namespace pendrel::DiaryConnectionSteps
