// DiarySchedule::run: one unattended diary run, its agent's command line and the routine's last attempt.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/diary/diary_schedule.h"
#include "core/platform/notify.h"

namespace pendrel {
class Database;
}

namespace pendrel::DiarySchedule {

// A routine's last scheduled run: "" for saved or still running, else the
// failure text; `at` in seconds since 1970, when the running attempt began
// or the finished one ended.
struct Attempt {
  std::string message;
  double at = 0;
  std::optional<bool> running;

  friend bool operator==(const Attempt&, const Attempt&) = default;
};

// The attempt stored for the routine; nothing when none is. A stored value
// that does not decode throws.
std::optional<Attempt> lastAttempt(Database& db, const UUID& routine);

// The agent's argument vector with the diary server started as `cli`.
std::vector<std::string> agentArguments(const Runner& runner, const std::string& cli, const std::string& database,
                                        const UUID& routine);

// The PATH an agent runs with: its own folder, the usual program folders,
// then the inherited absolute entries.
std::string agentPath(const Runner& runner, const char* inherited);

struct RunOptions {
  // The program that serves MCP; absent when it could not be found (the run then fails).
  std::optional<std::string> cli;
  // Ignores the back-off after a failure, never a running attempt.
  bool force = false;
  // When the run began.
  std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
  // A hung agent is stopped after this long.
  std::chrono::milliseconds agentLimit = std::chrono::hours(1);
  // The run log keeps at most the last this many bytes of the agent's output.
  std::size_t logLimit = std::size_t{64} << 20;
  bool (*post)(Notify::Notification) = Notify::post;
};

// Starts the routine's agent when a workday or retrospective is due and no
// run holds it back, waits for it and records the outcome. Errors before the
// start mark are thrown untouched; later ones are recorded, then thrown.
void run(const std::string& database, const UUID& routine, const Runner& runner, const RunOptions& options = {});

}  // namespace pendrel::DiarySchedule
