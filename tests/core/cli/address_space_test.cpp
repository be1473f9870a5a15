// Every command of a small ledger, and a sync of an empty home, run as PendrelCLI under a 512 MiB address-space limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/limited_program.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// A user or a service may run every command under such a limit (ulimit -v):
// none may take address space ahead of its use.
constexpr const char* limit = "524288";

test::ProgramRun limited(const std::string& cli, const test::TempFolder& home, std::vector<std::string> arguments,
                         const std::string& input = "") {
  std::vector<std::string> argv{"/bin/sh", "-c", std::string("ulimit -v ") + limit + " && exec \"$0\" \"$@\"", cli};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  test::ProgramOptions options;
  options.environment = std::vector<std::string>{"HOME=" + home.path(), "PENDREL_DB=" + home / "ledger.sqlite3",
                                                 "PATH=/usr/bin:/bin", "XDG_CONFIG_HOME=" + home / "config",
                                                 "XDG_DATA_HOME=" + home / "data", "XDG_CACHE_HOME=" + home / "cache"};
  if (!input.empty()) options.input = input;
  return test::runProgram(argv, options);
}

TEST(AddressSpaceTest, EveryCommandOfASmallLedgerRunsUnderTheLimit) {
  const auto cli = test::limitedCLI();
  if (!cli) PENDREL_SKIP_OR_FAIL("no PendrelCLI without AddressSanitizer (PENDREL_UNSANITIZED_CLI)");
  const test::TempFolder home;
  const std::string week[] = {"--start", "2024-03-04", "--end", "2024-03-11"};
  const auto withWeek = [&](std::vector<std::string> command) {
    command.insert(command.end(), std::begin(week), std::end(week));
    return command;
  };
  struct Step {
    std::vector<std::string> arguments;
    std::string input;
  };
  const std::vector<Step> steps{
      {{"sync"}, ""},
      {{"init", "--timezone", "UTC"}, ""},
      {{"client", "save", "Acme"}, ""},
      {{"project", "add", "Website", "--client", "Acme", "--kind", "billable"}, ""},
      {{"time", "Website", "--minutes", "90", "--at", "2024-03-05T10:00"}, ""},
      {{"expense", "Website", "Hosting", "--amount", "12.50", "--at", "2024-03-05T09:00"}, ""},
      {{"import-harness", "my-agent"},
       R"({"id": "r1", "model": "gpt-5", "timestamp": 1709629200, "input": 1200, "output": 300})"},
      {{"focus", "record"},
       R"([{"id": "0b6f4c3e-1d2a-4e5f-8a9b-0c1d2e3f4a5b", "app_id": "code", "app_name": "Code", )"
       R"("started_at": 1709629200000, "ended_at": 1709636400000, "closed": true}])"},
      {{"project", "list"}, ""},
      {{"client", "list"}, ""},
      {withWeek({"entries"}), ""},
      {withWeek({"report"}), ""},
      {withWeek({"report-rows"}), ""},
      {withWeek({"snapshot", "--with-human-time"}), ""},
      {withWeek({"export"}), ""},
      {withWeek({"review"}), ""},
      {withWeek({"billing", "summary"}), ""},
      {{"focus", "timeline", "--week", "--day", "2024-03-05"}, ""},
      {{"sync"}, ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.arguments.front());
    const test::ProgramRun run = limited(*cli, home, step.arguments, step.input);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("out of memory"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace pendrel
