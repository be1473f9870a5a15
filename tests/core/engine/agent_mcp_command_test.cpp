// AgentMCPCommand: the server's arguments by connection kind, and the registration text a shell reads back.
#include "core/engine/agent_mcp_command.h"

#include <gtest/gtest.h>

#include "tests/support/run_program.h"

namespace pendrel {
namespace {

const UUID routine = *UUID::parse("3f2a9c1b-0d4e-4a5b-8c6d-7e8f90a1b2c3");

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

TEST(AgentMCPCommandTest, ArgumentsByConnection) {
  struct Case {
    AgentMCPCommand command;
    std::string arguments;
  };
  const Case cases[] = {
      {{"/bin/PendrelCLI", "/l.sqlite3", false, std::nullopt, false}, "mcp --access=read --db=/l.sqlite3"},
      {{"/bin/PendrelCLI", "/l.sqlite3", true, std::nullopt, false}, "mcp --access=write --db=/l.sqlite3"},
      // A diary connection always writes.
      {{"/bin/PendrelCLI", "/l.sqlite3", false, routine, false},
       "mcp --access=write --db=/l.sqlite3 --diary-project=3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3"},
      {{"/bin/PendrelCLI", "/l.sqlite3", false, std::nullopt, true}, "mcp --access=write --db=/l.sqlite3 --diary-workspace"},
      {{"/bin/PendrelCLI", "/l.sqlite3", false, routine, true},
       "mcp --access=write --db=/l.sqlite3 --diary-project=3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3 --diary-workspace"},
  };
  for (const Case& c : cases) EXPECT_EQ(joined(c.command.arguments()), c.arguments);
}

TEST(AgentMCPCommandTest, RegistrationPastesAsOneCommand) {
  const AgentMCPCommand command{"/opt/Quillfen tools/PendrelCLI", "/home/sam/sam's ledger.sqlite3", false, std::nullopt,
                                false};
  const std::string text = command.registration("codex mcp add pendrel");
  EXPECT_EQ(text,
            "codex mcp add pendrel -- \\\n  '/opt/Quillfen tools/PendrelCLI' \\\n  'mcp' \\\n  '--access=read' \\\n"
            "  '--db=/home/sam/sam'\\''s ledger.sqlite3'");
  // A shell hands the client exactly the prefix's words, "--" and the command.
  const auto run = test::runProgram({"/bin/sh", "-c", "set -- " + text.substr(std::string("codex ").size()) +
                                                          "; for word; do printf '[%s]' \"$word\"; done"});
  EXPECT_EQ(run.out,
            "[mcp][add][pendrel][--][/opt/Quillfen tools/PendrelCLI][mcp][--access=read][--db=/home/sam/sam's "
            "ledger.sqlite3]");
}

}  // namespace
}  // namespace pendrel
