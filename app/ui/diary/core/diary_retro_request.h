// DiaryRetroRequest: asking for a retrospective, and starting its project's agent run at once when one is set up.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/ui/diary/core/diary_forced_run.h"
#include "core/cli/presence.h"
#include "core/diary/diary_period.h"

namespace pendrel::DiaryRetroRequest {

struct Request {
  std::string database;
  DiaryPeriod period;
  // None asks for the combined retrospective of all projects.
  std::optional<std::string> project;
  // Unix milliseconds.
  std::int64_t now = 0;
  // The command-line tool beside the program, when it is there.
  std::optional<std::string> cli;
  // Whether an agent speaks for the page's diary, for the notice.
  AgentPresence::Status presence;
};

// Starts the run with null standard streams; throws with the reason when it cannot.
using Start = std::function<void(const DiaryForcedRun::Launch&)>;

// Records the request in an immediate transaction. For a project whose
// routine has a schedule installed for this ledger, with the tool at hand,
// it then starts that routine's run; otherwise the request waits for the
// agent's next run. Returns the notice that says which; a failure says
// "Couldn’t ask for the retrospective. " and why (a failed start leaves the
// request recorded).
std::string ask(const Request& request, const Start& start);

// "Asked for Mar 2026. …": what happens next without a run started now.
std::string waiting(const AgentPresence::Status& presence, const DiaryPeriod& period);

}  // namespace pendrel::DiaryRetroRequest
