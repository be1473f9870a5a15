// DiaryGuide: every text an agent is given about the diary: the pasteable prompt, the per-project and all-projects briefs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/diary/diary_clock.h"
#include "core/platform/uuid.h"

// The texts are the contract with the agent: the tool and command names, the
// result keys and the order of the steps in them match what the diary
// operations, their MCP tools and the diary command take and return. None fails.
namespace pendrel::DiaryGuide {

// The agent runs the command-line tool: `prefix` is the quoted tool with its
// ledger option (command()), `routine` the diary's identifier.
struct CommandLine {
  std::string prefix;
  UUID routine;
};
// The agent calls the diary tools of a one-project MCP connection.
struct MCPTools {};
using Channel = std::variant<CommandLine, MCPTools>;

// The quoted tool path (shellWord), " --db ", the quoted ledger path.
std::string command(std::string_view cli, std::string_view database);
// What a person pastes into any agent so that it runs `diary guide`.
std::string prompt(std::string_view project, const UUID& routine, std::string_view cli, std::string_view database);
// The cutoff, the zone, how workdays are named and when they are due.
std::string workday(const DiaryClock& clock);
// "HH:mm" five minutes after the cutoff, past midnight when it wraps.
std::string dailyRun(const DiaryClock& clock);
// The clock of a ledger whose own cannot be read: the machine's zone, 05:00.
DiaryClock defaultClock();
// The brief for one project's daily entries; the MCP variant adds the
// retrospective steps. The routine's brief ends it, stripped.
std::string text(std::string_view project, const std::optional<std::string>& client, std::string_view brief,
                 const Channel& channel, const DiaryClock& clock = defaultClock());
// The brief of a connection that keeps every project's diary.
std::string workspace(const DiaryClock& clock);
// The retrospective section of the MCP variant, ending in a blank line.
extern const std::string_view retroSteps;

}  // namespace pendrel::DiaryGuide
