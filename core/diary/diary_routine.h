// DiaryRoutine: a project's diary routine (its agent, brief, run minute and first day) and its JSON profile.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/base/json.h"
#include "core/platform/uuid.h"

namespace pendrel {

// The coding agent that writes a routine's entries.
enum class DiaryAgent { codex, claude };

namespace DiaryAgents {

// The order of choice lists.
inline constexpr std::array<DiaryAgent, 2> allCases = {DiaryAgent::codex, DiaryAgent::claude};
// "codex" or "claude": stored, and passed to scheduled runs.
std::string_view rawValue(DiaryAgent agent);
// "Codex" or "Claude Code": shown, and used in messages.
std::string_view title(DiaryAgent agent);
// The agent of an exact, case-sensitive raw value.
std::optional<DiaryAgent> parse(std::string_view rawValue);

}  // namespace DiaryAgents

struct DiaryRoutine {
  // The brief a new routine starts with.
  static const std::string_view briefTemplate;

  UUID id = UUID::random();
  DiaryAgent agent = DiaryAgent::codex;
  std::string brief = std::string(briefTemplate);
  // Minutes after local midnight from which a workday's entry is due, on the
  // day the workday ends; absent: due once the workday has ended.
  std::optional<std::int64_t> runMinute;
  // "YYYY-MM-DD", the first due workday; checked where it is used.
  std::string firstDay;
  // Absent or blank: the ledger's retrospective brief applies.
  std::optional<std::string> retroBrief;

  // {"id", "agent", "brief", "runMinute", "firstDay", "retroBrief"}, the
  // optional ones only when present; the id in upper case.
  JSON json() const;
  // Keys by name; "id", "agent", "brief" and "firstDay" required, the agent
  // by its exact raw value. Throws EngineError::invalid naming the key.
  static DiaryRoutine fromJSON(const JSON& value);

  friend bool operator==(const DiaryRoutine&, const DiaryRoutine&) = default;
};

}  // namespace pendrel
