// A temporary home with a Codex session file, and PendrelCLI and report-tool run as processes on its ledger.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "core/platform/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel::test {

class ReportLedgerPrograms {
 public:
  ReportLedgerPrograms() {
    folder_.write("codex/sessions/rollout.jsonl",
                  *readRegularFile(std::string(PENDREL_FIXTURES_DIR) + "/agents/codex/rollout.jsonl"));
  }

  // A program of the build run with the home, agent folders and ledger of the temporary folder.
  ProgramRun program(const std::string& name, const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv{std::string(PENDREL_BIN_DIR) + "/" + name};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ProgramOptions options;
    options.environment = std::vector<std::string>{
        "HOME=" + folder_.path(), "CODEX_HOME=" + folder_ / "codex", "CLAUDE_CONFIG_DIR=" + folder_ / "claude",
        "PENDREL_DB=" + folder_ / "ledger.sqlite3", "PATH=/usr/bin:/bin",
    };
    // The display a test started, for the programs that draw.
    for (const char* name : {"DISPLAY", "QT_QPA_PLATFORM"}) {
      if (const char* value = std::getenv(name)) options.environment->push_back(std::string(name) + "=" + value);
    }
    return runProgram(argv, options);
  }
  ProgramRun pendrel(const std::vector<std::string>& arguments) const { return program("PendrelCLI", arguments); }
  const TempFolder& folder() const { return folder_; }

 private:
  TempFolder folder_;
};

}  // namespace pendrel::test
