// AgentMCPCommand: the MCP server's command line for an agent client, and the shell text that registers it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/uuid.h"

namespace pendrel {

// Built for display and for scheduled runs; every argument list it writes is
// one the server's mcp command accepts.
struct AgentMCPCommand {
  // The absolute path of PendrelCLI.
  std::string executable;
  // The ledger the server opens.
  std::string database;
  // The agent may set up clients, projects, folders and tracking rules.
  bool allowSetup = false;
  // The connection serves this routine's project diary only.
  std::optional<UUID> diaryRoutine;
  // The connection serves the diary of every project.
  bool diaryWorkspace = false;

  // "mcp", "--access=write" (set-up allowed or a diary connection) or
  // "--access=read", "--db=" + database, then "--diary-project=" + the
  // upper-case routine and "--diary-workspace" when set; without the executable.
  std::vector<std::string> arguments() const;
  // The prefix and " --", then the executable and each argument as a quoted
  // shell word on a line of its own indented by two blanks; the lines joined
  // by " \" and a line feed, with none at the end.
  std::string registration(std::string_view prefix) const;
};

}  // namespace pendrel
