// The import of reported usage lines, run as PendrelCLI import-harness with standard input on a temporary ledger, and its refusals in process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/agents/harness_import.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "tests/support/engine_errors.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

class HarnessImportTest : public ::testing::Test {
 protected:
  test::ProgramRun pendrel(const std::vector<std::string>& arguments, const std::string& input) const {
    std::vector<std::string> argv{std::string(PENDREL_BIN_DIR) + "/PendrelCLI"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    test::ProgramOptions options;
    options.input = input;
    options.environment = std::vector<std::string>{"HOME=" + folder_.path(), "PENDREL_DB=" + ledger_, "PATH=/usr/bin:/bin"};
    return test::runProgram(argv, options);
  }

  std::string entries() {
    Database db(ledger_);
    return testing::rows(db,
                         "SELECT id, kind, at, provider, model, session, folder, branch, task, input, cached, "
                         "cache_write, output, prompt_tokens FROM entries ORDER BY id");
  }

  test::TempFolder folder_;
  const std::string ledger_ = folder_ / "ledger.sqlite3";
};

// Lines end at every line feed, so CRLF input reads line by line: the
// carriage return is white space to the parser.
TEST_F(HarnessImportTest, StoresOneRowPerLine) {
  const std::string input =
      "{\"id\": \" a1 \", \"model\": \" m\xff \", \"timestamp\": 1700000000, \"output\": 12, \"session\": \" s \","
      " \"folder\": \"" + folder_.path() + "/.\", \"branch\": \"feat/ABC-7\", \"extra\": [1]}\r\n"
      "\n"
      "   \t\r\n"
      "{\"id\": \"a2\", \"model\": \"m\", \"timestamp\": \"2024-05-01T12:00:00.500+02:00\", \"input\": 1, \"cached\": 2, "
      "\"cache_write\": 3, \"output\": 4, \"folder\": \"relative\", \"session\": 5}\r\n"
      "{\"id\": \"a3\", \"model\": \"m\", \"timestamp\": 1.5, \"cached\": 1}\n";
  const test::ProgramRun run = pendrel({"import-harness", " my-agent "}, input);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "{\n  \"harness\": \"my-agent\",\n  \"events_processed\": 3\n}\n");
  EXPECT_EQ(entries(),
            "[[\"harness:my-agent:a1\", \"usage\", 1700000000000, \"my-agent\", \"m\xef\xbf\xbd\", \" s \", \"" +
                folder_.path() + "\", \"feat/ABC-7\", \"ABC-7\", 0, 0, 0, 12, 0], "
                "[\"harness:my-agent:a2\", \"usage\", 1714557600500, \"my-agent\", \"m\", null, null, null, null, "
                "1, 2, 3, 4, 6], "
                "[\"harness:my-agent:a3\", \"usage\", 1500, \"my-agent\", \"m\", null, null, null, null, 0, 1, 0, 0, 1]]");
}

TEST_F(HarnessImportTest, AFailingLineStoresNothing) {
  std::string input;
  for (int n = 1; n <= 10; ++n) {
    input += n == 5 ? "{\"id\": \"e5\", \"timestamp\": 1}\n"
                    : "{\"id\": \"e" + std::to_string(n) + "\", \"model\": \"m\", \"timestamp\": 1, \"input\": 1}\n";
  }
  const test::ProgramRun run = pendrel({"import-harness", "my-agent"}, input);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Line 5: Model must be a nonempty string"), std::string::npos) << run.err;
  EXPECT_EQ(entries(), "[]");
}

// Each message of the table once through the program; their neighbours in
// the in-process table below.
TEST_F(HarnessImportTest, Messages) {
  const std::pair<std::string, std::string> lines[] = {
      {"not json", "Expecting value: line 1 column 1 (char 0)"},
      {"[1]", "Expected a usage object"},
      {R"({"model": "m", "timestamp": 1, "input": 1})", "Event ID must be a nonempty string"},
      {R"({"id": "e", "model": null, "timestamp": 1, "input": 1})", "Model must be a nonempty string"},
      {R"({"id": "e", "model": "m", "timestamp": "noon", "input": 1})", "Provide an ISO timestamp or Unix seconds"},
      {R"({"id": "e", "model": "m", "timestamp": 1, "input": 1.0})",
       "Provide nonnegative integer token counts and at least one token"},
  };
  for (const auto& [line, message] : lines) {
    const test::ProgramRun run = pendrel({"import-harness", "my-agent"}, "\n" + line + "\n");
    EXPECT_EQ(run.status, 1) << line;
    EXPECT_NE(run.err.find("Line 2: " + message), std::string::npos) << line << " gave " << run.err;
  }
  const test::ProgramRun codex = pendrel({"import-harness", "codex"}, "");
  EXPECT_EQ(codex.status, 1);
  EXPECT_NE(codex.err.find("Use sync for Codex or Claude Code history"), std::string::npos) << codex.err;
  const test::ProgramRun unnamed = pendrel({"call", "import_harness_usage", "--json", R"({"name": "  "})"}, "");
  EXPECT_EQ(unnamed.status, 1);
  EXPECT_NE(unnamed.err.find("Harness must be a nonempty string"), std::string::npos) << unnamed.err;
  EXPECT_EQ(entries(), "[]");
}

TEST(HarnessImportLineTest, RefusedLines) {
  test::TempFolder folder;
  Database db = Schema::open(folder / "ledger.sqlite3");
  const std::string tokens = "Provide nonnegative integer token counts and at least one token";
  const std::pair<std::string, std::string> lines[] = {
      {"{\"id\": 1", "Expecting value: line 1 column 1 (char 0)"},
      {"\"text\"", "Expected a usage object"},
      {R"({"id": 7, "model": "m", "timestamp": 1, "input": 1})", "Event ID must be a nonempty string"},
      {R"({"id": "  ", "model": "m", "timestamp": 1, "input": 1})", "Event ID must be a nonempty string"},
      {R"({"id": "e", "model": "m", "input": 1})", "Provide an ISO timestamp or Unix seconds"},
      {R"({"id": "e", "model": "m", "timestamp": true, "input": 1})", "Provide an ISO timestamp or Unix seconds"},
      {R"({"id": "e", "model": "m", "timestamp": 253402300800, "input": 1})", "Provide an ISO timestamp or Unix seconds"},
      {R"({"id": "e", "model": "m", "timestamp": 1, "input": -1})", tokens},
      {R"({"id": "e", "model": "m", "timestamp": 1, "output": 1000000000001})", tokens},
      {R"({"id": "e", "model": "m", "timestamp": 1, "input": 1, "cached": null})", tokens},
      {R"({"id": "e", "model": "m", "timestamp": 1, "input": "1"})", tokens},
      {R"({"id": "e", "model": "m", "timestamp": 1, "input": 0})", tokens},
  };
  for (const auto& [line, message] : lines) {
    EXPECT_EQ(test::errorMessage([&] { AgentLogs::importHarness(db, "my-agent", line); }), "Line 1: " + message)
        << line;
  }
  EXPECT_EQ(test::errorMessage([&] { AgentLogs::importHarness(db, " claude ", ""); }),
            "Use sync for Codex or Claude Code history");
  EXPECT_EQ(test::errorMessage([&] { AgentLogs::importHarness(db, "My Agent", ""); }),
            "Use a harness ID such as opencode or my-agent");
  // The largest count is taken.
  EXPECT_EQ(AgentLogs::importHarness(db, "my-agent", R"({"id": "e", "model": "m", "timestamp": 1, "output": 1000000000000})")
                ["events_processed"],
            JSON(1));
}

TEST_F(HarnessImportTest, RepeatingAnInputLeavesTheLedgerAsBefore) {
  const std::string input =
      "{\"id\": \"r\", \"model\": \"m\", \"timestamp\": 1, \"input\": 1}\n"
      "{\"id\": \"r\", \"model\": \"later\", \"timestamp\": 2, \"input\": 2}\n";
  ASSERT_EQ(pendrel({"import-harness", "my-agent"}, input).status, 0);
  const std::string first = entries();
  EXPECT_EQ(first, "[[\"harness:my-agent:r\", \"usage\", 2000, \"my-agent\", \"later\", null, null, null, null, 2, 0, "
                   "0, 0, 2]]");
  const test::ProgramRun again = pendrel({"import-harness", "my-agent"}, input);
  EXPECT_NE(again.out.find("\"events_processed\": 2"), std::string::npos) << again.out;
  EXPECT_EQ(entries(), first);
  const test::ProgramRun empty = pendrel({"import-harness", "my-agent"}, "\n \n");
  EXPECT_NE(empty.out.find("\"events_processed\": 0"), std::string::npos) << empty.out;
}

TEST_F(HarnessImportTest, LinesParameterJoinsItsElements) {
  const test::ProgramRun run =
      pendrel({"call", "import_harness_usage", "--json",
               R"({"name": "my-agent", "lines": [{"id": "é", "model": "m", "timestamp": 1, "output": 3},)"
               R"( "{\"id\": \"x\", \"model\": \"m\", \"timestamp\": 1, \"input\": 1}"]})"},
              "ignored");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(entries(),
            "[[\"harness:my-agent:x\", \"usage\", 1000, \"my-agent\", \"m\", null, null, null, null, 1, 0, 0, 0, 1], "
            "[\"harness:my-agent:é\", \"usage\", 1000, \"my-agent\", \"m\", null, null, null, null, 0, 0, 0, 3, 0]]");
}

}  // namespace
}  // namespace pendrel
