// Tests for the diary-run command's vector, exit statuses and messages.
#include "core/cli/diary_run_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

TEST(DiaryRunCommandTest, StatusesAndMessages) {
  test::TempFolder folder;
  const std::string id = "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3";
  const std::string usage =
      "usage: pendrel diary-run LEDGER ROUTINE_ID codex|claude EXECUTABLE FOLDER [--force]\n";
  struct Case {
    std::vector<std::string> words;
    int status;
    std::string err;
  };
  const std::string ledger = folder / "missing/ledger.sqlite";
  for (const Case& c : std::vector<Case>{
           {{ledger, id, "codex", "/x", "/w"}, 1, "pendrel: "},
           {{ledger, id, "codex", "/x", "/w", "--force"}, 1, "pendrel: "},
           {{ledger, id, "codex", "/x", "/w", "--fast"}, 2, usage},
           {{ledger, id, "gemini", "/x", "/w"}, 2, usage},
           {{ledger, "atlas", "codex", "/x", "/w"}, 2, usage},
           {{ledger, id, "codex", "/x"}, 2, usage},
           {{}, 2, usage},
       }) {
    std::ostringstream err;
    EXPECT_EQ(DiaryRunCLI::run(c.words, "/opt/PendrelCLI", err), c.status) << c.words.size();
    EXPECT_TRUE(err.str().starts_with(c.err)) << err.str();
  }
}

}  // namespace
}  // namespace pendrel
