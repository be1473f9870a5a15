// End-to-end tests: the built PendrelCLI as a process, on a temporary ledger, with its own standard input.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/all/core.h"
#include "core/cli/arguments.h"
#include "core/engine/engine.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel::CLI {
namespace {

class Program : public ::testing::Test {
 protected:
  pendrel::test::TempFolder folder;
  const std::string ledger = folder / "ledger.sqlite3";

  // PendrelCLI with these arguments and `input` on standard input. Nothing
  // of the user's own is reachable: home and XDG folders are the temporary
  // folder, PENDREL_DB names its ledger, and HTTP goes to a closed local port.
  test::ProgramRun pendrel(const std::vector<std::string>& arguments, const std::string& input = "") const {
    std::vector<std::string> argv{std::string(PENDREL_BIN_DIR) + "/PendrelCLI"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    test::ProgramOptions options;
    options.input = input;
    options.environment = std::vector<std::string>{
        "HOME=" + folder.path(),
        "XDG_CONFIG_HOME=" + folder / "config",
        "XDG_DATA_HOME=" + folder / "data",
        "XDG_CACHE_HOME=" + folder / "cache",
        "PENDREL_DB=" + ledger,
        "http_proxy=http://127.0.0.1:9",
        "https_proxy=http://127.0.0.1:9",
        "ALL_PROXY=http://127.0.0.1:9",
        "PATH=/usr/bin:/bin",
    };
    return test::runProgram(argv, options);
  }
};

TEST_F(Program, UsageTextWhenNoCommandIsNamed) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"frobnicate"}, {"project"}, {"--db", ledger}, {"--dbx", "init"}}) {
    const test::ProgramRun run = pendrel(arguments);
    EXPECT_EQ(run.status, 2) << arguments.front();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, usage() + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists(ledger));
}

TEST_F(Program, RefusedCommandLinesExitWithTwo) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"project", "add", "X"}, "the following arguments are required: --kind"},
      {{"--db"}, "argument --db: expected one argument"},
      {{"project", "add", "X", "--kind", "other"},
       "argument --kind: invalid choice: 'other' (choose from 'billable', 'internal', 'personal')"},
      {{"toggl", "workspace", "abc"}, "argument id: invalid int value: 'abc'"},
      {{"import-harness", "My Agent"}, "argument name: invalid harness_id value: 'My Agent'"},
      {{"project", "list", "--db", "x"}, "unrecognized arguments: --db x"},
  };
  for (const auto& [arguments, message] : cases) {
    const test::ProgramRun run = pendrel(arguments, "not for reading");
    EXPECT_EQ(run.status, 2) << message;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "pendrel: error: " + message + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists(ledger));
}

// Text that is not UTF-8 would be stored and printed raw: every argument is
// refused with its name and each bad byte as \xNN, before anything is stored.
TEST_F(Program, ArgumentsThatAreNotUTF8AreRefusedByName) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"client", "save", "Bad\xff\xfe"}, "pendrel: error: argument name: invalid UTF-8 value: 'Bad\\xff\\xfe'"},
      {{"project", "add", "Site", "--kind", "billable", "--folder", "/tmp/\xc3\x28"},
       "pendrel: error: argument --folder: invalid UTF-8 value: '/tmp/\\xc3('"},
      {{"project", "add", "Site", "--kind=billable\xff"},
       "pendrel: error: argument --kind: invalid UTF-8 value: 'billable\\xff'"},
      {{"project", "list", "extra\xed\xa0\x80"}, "pendrel: error: unrecognized arguments: extra\\xed\\xa0\\x80"},
      {{"--db", "ledger\xff.sqlite3", "project", "list"},
       "pendrel: error: argument --db: invalid UTF-8 value: 'ledger\\xff.sqlite3'"},
      {{"call", "list_clients\xff"}, "pendrel: error: argument operation: invalid UTF-8 value: 'list_clients\\xff'"},
      {{"call", "save_client", "--json", "{\"name\": \"Bad\xff\"}"},
       "pendrel: error: argument --json: invalid UTF-8 value: '{\"name\": \"Bad\\xff\"}'"},
      {{"mcp", "--db", "ledger\xff"}, "pendrel: argument --db: invalid UTF-8 value: 'ledger\\xff'"},
      {{"mcp", "--bad\xff"}, "pendrel: unrecognized or incomplete argument --bad\\xff"},
  };
  for (const auto& [arguments, message] : cases) {
    const test::ProgramRun run = pendrel(arguments);
    EXPECT_EQ(run.status, 2) << message;
    EXPECT_EQ(run.out, "") << message;
    EXPECT_EQ(run.err, message + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists(ledger));
}

// Output that cannot be written is an error with its reason, never a quiet success.
TEST_F(Program, OutputThatCannotBeWrittenFailsWithTheReason) {
  test::ProgramOptions toFullDevice;
  toFullDevice.stdoutPath = "/dev/full";
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"api", "schema"}, {"call", "list_clients"}}) {
    std::vector<std::string> argv{std::string(PENDREL_BIN_DIR) + "/PendrelCLI", "--db", ledger};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const test::ProgramRun run = test::runProgram(argv, toFullDevice);
    EXPECT_EQ(run.status, 1) << arguments.back();
    EXPECT_EQ(run.err, "pendrel: could not write the output: No space left on device\n") << arguments.back();
  }
}

// Read-only commands that succeed on a new ledger once their operations are
// registered, and fail with the engine's message until then, touching no
// ledger. The ledger is the one --db names, else the one PENDREL_DB names.
TEST_F(Program, LedgerCommandsRunOnTheChosenLedger) {
  const std::string other = folder / "other.sqlite3";
  const std::vector<std::pair<std::vector<std::string>, std::string>> commands{
      {{"project", "list"}, "list_projects"},
      {{"client", "list"}, "list_clients"},
      {{"subscription", "list"}, "list_subscriptions"},
      {{"focus", "config"}, "get_tracking_config"},
  };
  for (const auto& [arguments, operation] : commands) {
    // Each command starts without ledgers, so that an earlier registered
    // command's ledger cannot stand for this one's.
    std::filesystem::remove(ledger);
    std::filesystem::remove(other);
    const bool registered = Core::operation(operation) != nullptr;
    std::vector<std::string> withDatabase{"--db", other};
    withDatabase.insert(withDatabase.end(), arguments.begin(), arguments.end());
    for (const std::vector<std::string>& vector : {arguments, withDatabase}) {
      const test::ProgramRun run = pendrel(vector);
      EXPECT_EQ(run.status, registered ? 0 : 1) << operation << ": " << run.err;
      EXPECT_EQ(run.err, registered ? "" : "pendrel: Unknown operation: " + operation + "\n");
      EXPECT_EQ(!run.out.empty() && run.out.ends_with("\n"), registered) << operation;
    }
    EXPECT_EQ(std::filesystem::exists(ledger), registered) << operation;
    EXPECT_EQ(std::filesystem::exists(other), registered) << operation;
  }
}

// A command that consumes standard input takes all of it, however much; any
// other command leaves it unread (the rest of a large input is then refused
// by the closed pipe).
TEST_F(Program, StandardInputIsReadOnlyWhereTheCommandConsumesIt) {
  const std::string input(4 << 20, 'x');
  const std::vector<std::pair<std::vector<std::string>, bool>> cases{
      {{"focus", "record"}, true},
      {{"import-harness", "my-agent"}, true},
      {{"openrouter-sync", "--key-stdin"}, true},
      {{"openrouter-sync"}, false},
      {{"project", "list"}, false},
      {{"import-harness", "My Agent"}, false},
      {{"frobnicate"}, false},
  };
  for (const auto& [arguments, reads] : cases) {
    const test::ProgramRun run = pendrel(arguments, input);
    EXPECT_EQ(run.inputTaken == input.size(), reads) << arguments.front() << " took " << run.inputTaken;
  }
}

// A key or token handed over on standard input is taken whole and never echoed.
TEST_F(Program, SecretsOnStandardInputStayOutOfEveryOutput) {
  const std::string secret = "sk-or-v1-0123456789abcdef-secret";
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"openrouter-sync", "--key-stdin"},
           {"toggl", "projects"},
           {"toggl", "link", "--workspace", "42"},
           {"toggl", "import", "--source", "1", "--project", "P", "--start", "2025-01-01", "--end", "2025-02-01"}}) {
    const test::ProgramRun run = pendrel(arguments, secret + "\n");
    EXPECT_EQ(run.inputTaken, secret.size() + 1) << arguments.front();
    EXPECT_EQ(run.out.find(secret), std::string::npos) << arguments.front();
    EXPECT_EQ(run.err.find(secret), std::string::npos) << arguments.front();
  }
}

}  // namespace
}  // namespace pendrel::CLI
