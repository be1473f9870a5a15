// DiarySchedule: the names, agent instructions and runner checks of a routine's scheduled runs.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The systemd user-unit folder: $XDG_CONFIG_HOME (or ~/.config) + "/systemd/user".
std::string unitFolder();
// <unitFolder>/<label>.service and <label>.timer.
std::string servicePath(const UUID& routine);
std::string timerPath(const UUID& routine);
// The run log: the state folder + "/Quillfen/diary-" + lower-case routine + ".log".
std::string logPath(const UUID& routine);

// The oneshot service that starts `cli diary-run database ROUTINE agent
// executable directory`, and the timer that fires it on activation and every minute.
std::string serviceUnit(const UUID& routine, const std::string& database, const std::string& cli,
                        const Runner& runner);
std::string timerUnit(const UUID& routine);

// Validates the runner, replaces an installed schedule, writes both units new
// and enables the timer; a failed systemctl removes both files again.
void install(const UUID& routine, const std::string& database, const std::string& cli, const Runner& runner);
// Stops the timer when enabled (its failure is thrown, files kept), then
// deletes both units and reloads the manager.
void uninstall(const UUID& routine);
// The runner of this routine's installed service for this ledger; nothing
// for a missing, damaged or foreign unit. Never throws.
std::optional<Runner> installed(const UUID& routine, const std::string& database);

// Runs `systemctl --user` with the arguments; a non-zero exit throws
// EngineError::invalid with its output.
void systemctl(const std::vector<std::string>& arguments);

// The agent's command-line executable: the login shell's `command -v`, then
// the usual install folders; nothing when none holds it.
std::optional<std::string> locate(DiaryAgent agent);
// The account's login shell when it is an executable file, else /bin/sh.
std::string loginShell();
// The last absolute, executable line `shell -lic "command -v name"` prints
// (started in a new session, stopped after `limit`); /bin/sh is asked next
// when that shell finds nothing.
std::optional<std::string> shellLookup(const std::string& name, const std::string& shell = loginShell(),
                                       std::chrono::milliseconds limit = std::chrono::seconds(5));

}  // namespace pendrel::DiarySchedule
