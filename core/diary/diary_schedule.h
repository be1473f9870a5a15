// DiarySchedule: the names, agent instructions and runner checks of a routine's scheduled runs.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/diary/diary_routine.h"
#include "core/platform/uuid.h"

namespace pendrel::DiarySchedule {

// What a scheduled run starts: the agent, its command-line executable and
// the folder it works in.
struct Runner {
  DiaryAgent agent = DiaryAgent::codex;
  std::string executable;
  std::string directory;

  friend bool operator==(const Runner&, const Runner&) = default;
};

// "com.velmorrow.pendrel.diary." + the lower-case routine.
std::string label(const UUID& routine);
// The MCP server name a scheduled run's agent sees the diary tools under.
inline constexpr std::string_view server = "quillfen_diary";
// The server name of an all-projects diary connection.
inline constexpr std::string_view workspaceServer = "quillfen_diary_all";
// "quillfen_diary_" + the first eight characters of the lower-case routine.
std::string manualServer(const UUID& routine);

// The Claude tools a scheduled run allows besides the diary's own.
extern const std::array<std::string_view, 14> claudeEvidenceTools;

// What an agent is asked to do with one project's diary server: on a
// schedule (`manual` false) or when the person runs it.
std::string instruction(std::string_view server, bool manual);
// What an agent is asked to do with the all-projects diary server.
std::string workspaceInstruction(std::string_view server = workspaceServer);

// The folder must be an absolute path to a directory, then the executable an
// absolute path to an executable file that is no directory; else
// EngineError::invalid with the folder's or the agent's message.
void validate(const Runner& runner);

}  // namespace pendrel::DiarySchedule
