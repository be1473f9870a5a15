// DiaryRunCLI::run: the diary-run command that a routine's timer starts every minute.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/diary/diary_run.h"

namespace pendrel::DiaryRunCLI {

inline constexpr std::string_view usage =
    "usage: pendrel diary-run LEDGER ROUTINE_ID codex|claude EXECUTABLE FOLDER [--force]";

// The words after "diary-run": 2 with the usage line for a malformed vector,
// 1 with "pendrel: " + the message for a failed run, else 0. `cli` is this
// program's resolved path, absent when it cannot be read.
int run(const std::vector<std::string>& words, const std::optional<std::string>& cli, std::ostream& err,
        DiarySchedule::RunOptions options = {});

}  // namespace pendrel::DiaryRunCLI
