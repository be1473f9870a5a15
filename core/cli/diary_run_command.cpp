// DiaryRunCLI::run: parses the diary-run vector and runs the routine's agent once.
#include "core/cli/diary_run_command.h"

#include <exception>

#include "core/cli/arguments.h"

namespace pendrel::DiaryRunCLI {

int run(const std::vector<std::string>& words, const std::optional<std::string>& cli, std::ostream& err,
        DiarySchedule::RunOptions options) {
  // Checked as every other command's arguments are, before anything is read or stored.
  static constexpr std::string_view names[] = {"LEDGER", "ROUTINE_ID", "AGENT", "EXECUTABLE", "FOLDER"};
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (auto refusal = CLI::utf8Refusal(i < std::size(names) ? names[i] : "OPTION", words[i])) {
      err << "pendrel: error: " << *refusal << '\n';
      return 2;
    }
  }
  const bool force = words.size() == 6 && words[5] == "--force";
  const auto routine = words.size() >= 5 ? UUID::parse(words[1]) : std::nullopt;
  const auto agent = words.size() >= 5 ? DiaryAgents::parse(words[2]) : std::nullopt;
  if ((words.size() != 5 && !force) || !routine || !agent) {
    err << usage << '\n';
    return 2;
  }
  // A binary replaced on disk reads as "<path> (deleted)": the agent could not start it.
  if (cli && !cli->ends_with(" (deleted)")) options.cli = cli;
  options.force = force;
  try {
    DiarySchedule::run(words[0], *routine, {*agent, words[3], words[4]}, options);
  } catch (const std::exception& error) {
    err << "pendrel: " << error.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace pendrel::DiaryRunCLI
