// Runs recorder-replay over every scenario and compares the document it prints with the expected one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/run_program.h"

namespace pendrel {
namespace {

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

test::ProgramRun replay(const std::string& input) {
  test::ProgramOptions options;
  options.input = input;
  return test::runProgram({std::string(PENDREL_BIN_DIR) + "/recorder-replay"}, options);
}

// Each scenario "name.jsonl" has its expected document in "name.json".
TEST(RecorderReplay, Scenarios) {
  int scenarios = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PENDREL_SCENARIOS_DIR)) {
    if (entry.path().extension() != ".jsonl") continue;
    ++scenarios;
    std::filesystem::path expected = entry.path();
    expected.replace_extension(".json");
    const test::ProgramRun run = replay(contents(entry.path()));
    EXPECT_EQ(run.status, 0) << entry.path().filename() << ": " << run.err;
    EXPECT_EQ(run.out, contents(expected)) << entry.path().filename();
  }
  EXPECT_GT(scenarios, 0);
}

TEST(RecorderReplay, RefusesWhatIsNoObservation) {
  const struct {
    std::string line;
    std::string message;
  } cases[] = {
      {R"({"at": "now", "uptime": 1, "idle": 0})", "recorder-replay: line 2: \"at\" must be a number\n"},
      {R"({"at": 1.0000000001, "uptime": 1, "idle": 0})", "recorder-replay: line 2: \"at\" has more than 9 decimals\n"},
      {R"({"at": 1, "uptime": 1, "idle": 0.0005})", "recorder-replay: line 2: \"idle\" has more than 3 decimals\n"},
      {R"({"at": -1, "uptime": 1, "idle": 0})", "recorder-replay: line 2: \"at\" is out of range\n"},
      {R"([1])", "recorder-replay: line 2: An observation must be a JSON object\n"},
  };
  for (const auto& c : cases) {
    const test::ProgramRun run = replay("# a comment\n" + c.line + "\n");
    EXPECT_EQ(run.status, 1) << c.line;
    EXPECT_EQ(run.err, c.message) << c.line;
  }
}

}  // namespace
}  // namespace pendrel
