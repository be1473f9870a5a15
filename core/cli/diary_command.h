// DiaryCLI::run: the diary command, for agents that keep a diary from a terminal instead of over MCP.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/engine.h"
#include "core/platform/notify.h"

namespace pendrel::DiaryCLI {

inline constexpr std::string_view usage =
    "usage: pendrel [--db PATH] diary list | diary guide|work|submit ROUTINE_ID [--date YYYY-MM-DD]";

// The exit status (0, 1 for a failure, 2 for a usage error) and the text to
// show: the JSON or brief, "pendrel: " + the message, or the usage line.
struct Outcome {
  int status = 0;
  std::string text;
};

// Runs the words after "diary" on the ledger at `database`:
//   list                                 every diary, from a read-only open
//   guide ROUTINE_ID                     the command-line brief, naming `cli` and `database`
//   work ROUTINE_ID [--date YYYY-MM-DD]  get_diary_work
//   submit ROUTINE_ID                    submit_diary_entry with the JSON object `input` reads
// The operations come from the table and run as the agent; a submission
// that changed the diary is announced through `post`. JSON is printed with
// two-space indents and no final line feed.
Outcome run(const std::vector<std::string>& words, const std::string& database, const std::string& cli,
            const std::function<std::string()>& input, const OperationTable& table,
            bool (*post)(Notify::Notification) = Notify::post);

}  // namespace pendrel::DiaryCLI
