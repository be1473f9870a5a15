// PendrelCLI's call and api schema forms: output, messages and exit statuses.
#include "core/cli/entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/all/core.h"
#include "core/cli/arguments.h"
#include "core/engine/base/error.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using test::TempFolder;

const std::vector<EngineOperation> operations = {
    {"echo", "Returns what it was given.", Effect::read,
     [](const JSON& params, Database&, const OperationContext& context) {
       return JSON::object({{"params", params},
                            {"database", context.databasePath},
                            {"actor", name(context.actor)},
                            {"input", JSON::optional(context.input)}});
     }},
    {"fail", "Always fails.", Effect::config,
     [](const JSON&, Database&, const OperationContext&) -> JSON {
       throw EngineError::notFound("Unknown project: P");
     }},
    {"import_harness_usage", "Shows its input.", Effect::reversible,
     [](const JSON& params, Database&, const OperationContext& context) {
       return JSON::object({{"name", params["name"]}, {"input", JSON::optional(context.input)}});
     }},
};

class EntryTest : public ::testing::Test {
 protected:
  test::ProgramRun run(const std::vector<std::string>& arguments, const Values::Environment& environment = {},
                       const std::string& input = "") {
    static const OperationTable table = Engine::table({&operations});
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = PendrelCLI::main(arguments, environment, in, out, err, table);
    in.clear();  // reading to the end sets failbit, and tellg then has no position
    return {status, out.str(), 0, err.str(), {}, static_cast<std::size_t>(in.tellg())};
  }

  TempFolder folder;
  std::string ledger = folder / "ledger.sqlite3";
};

const std::string usage = CLI::usage() + "\n";

TEST_F(EntryTest, UsageErrorsExitWithTwoAndRunNothing) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, usage},
      {{"frobnicate"}, usage},
      {{"--dbx", "call", "echo"}, usage},
      {{"api"}, usage},
      {{"--db"}, "pendrel: error: argument --db: expected one argument\n"},
      {{"call"}, "pendrel: error: the following arguments are required: operation\n"},
      {{"call", "--json", "{}"}, "pendrel: error: the following arguments are required: operation\n"},
      {{"call", "echo", "--json"}, "pendrel: error: argument --json: expected one argument\n"},
      {{"call", "echo", "--json", "{"}, "pendrel: error: argument --json: Invalid JSON: Expecting property name at offset 1\n"},
      {{"call", "echo", "--json=[1]"}, "pendrel: error: argument --json: PARAMS must be a JSON object\n"},
      {{"call", "echo", "extra", "--verbose"}, "pendrel: error: unrecognized arguments: extra --verbose\n"},
      {{"api", "schema", "now"}, "pendrel: error: unrecognized arguments: now\n"},
  };
  for (const auto& [arguments, message] : cases) {
    const auto outcome = run(arguments, {{"PENDREL_DB", ledger}});
    EXPECT_EQ(outcome.status, PendrelCLI::usageError) << ::testing::PrintToString(arguments);
    EXPECT_EQ(outcome.err, message) << ::testing::PrintToString(arguments);
    EXPECT_EQ(outcome.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(ledger));
}

// Grammar commands come before the other forms; standard input is read
// whole for a command that consumes it and left alone otherwise.
TEST_F(EntryTest, GrammarCommands) {
  const Values::Environment environment{{"PENDREL_DB", ledger}};
  const auto imported = run({"import-harness", "my-agent"}, environment, "line 1\nline 2\n");
  EXPECT_EQ(imported.status, PendrelCLI::success);
  EXPECT_EQ(imported.out, "{\n  \"name\": \"my-agent\",\n  \"input\": \"line 1\\nline 2\\n\"\n}\n");
  EXPECT_EQ(imported.err, "");
  EXPECT_EQ(imported.inputTaken, 14u);

  const auto unbuilt = run({"project", "list"}, environment, "unread");
  EXPECT_EQ(unbuilt.status, PendrelCLI::failure);
  EXPECT_EQ(unbuilt.err, "pendrel: Unknown operation: list_projects\n");
  EXPECT_EQ(unbuilt.out, "");
  EXPECT_EQ(unbuilt.inputTaken, 0u);

  const auto refused = run({"import-harness", "My Agent"}, environment, "unread");
  EXPECT_EQ(refused.status, PendrelCLI::usageError);
  EXPECT_EQ(refused.err, "pendrel: error: argument name: invalid harness_id value: 'My Agent'\n");
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.inputTaken, 0u);
}

// What the program sets up before it runs a command depends on the operation
// named, through either form, wherever the ledger option stands.
TEST_F(EntryTest, TheOperationOfTheArgumentsIsReadWithoutRunningIt) {
  const std::pair<std::vector<std::string>, std::optional<std::string>> cases[] = {
      {{"sync"}, "sync_agents"},
      {{"--db", ledger, "sync", "--provider", "codex"}, "sync_agents"},
      {{"call", "sync_agents", "--json", "{}"}, "sync_agents"},
      {{"--db=" + ledger, "call", "report_rows"}, "report_rows"},
      {{"report-rows", "--start", "2024-01-01", "--end", "2025-01-01"}, "report_rows"},
      {{"openrouter-sync", "--clear"}, "clear_openrouter"},
      {{"sync", "--provider", "nobody"}, std::nullopt},
      {{"call"}, std::nullopt},
      {{"--db"}, std::nullopt},
      {{"diary", "list"}, std::nullopt},
      {{"frobnicate"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& [arguments, operation] : cases) {
    EXPECT_EQ(PendrelCLI::operationOf(arguments, {}), operation) << ::testing::PrintToString(arguments);
  }
  EXPECT_FALSE(std::filesystem::exists(ledger));
}

TEST_F(EntryTest, CallPrintsTheResultIndentedWithALineFeed) {
  const auto outcome = run({"--db", folder / "old.sqlite3", "--db=" + ledger, "call", "echo", "--json",
                            R"({"b": [1, "é"]})", "--json", R"({"a": {}, "b": null})"});
  EXPECT_EQ(outcome.status, PendrelCLI::success);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out, "{\n  \"params\": {\n    \"a\": {},\n    \"b\": null\n  },\n  \"database\": \"" + ledger +
                             "\",\n  \"actor\": \"cli\",\n  \"input\": null\n}\n");
  EXPECT_TRUE(std::filesystem::exists(ledger));
  EXPECT_FALSE(std::filesystem::exists(folder / "old.sqlite3"));
}

TEST_F(EntryTest, LedgerPathComesFromTheOptionOrTheEnvironment) {
  const auto fromEnvironment = run({"call", "echo"}, {{"PENDREL_DB", ledger}});
  EXPECT_EQ(JSON::parse(fromEnvironment.out)["database"], JSON(ledger));
  EXPECT_EQ(JSON::parse(fromEnvironment.out)["params"], JSON::object());
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  const auto relative = run({"--db", "sub/../here.sqlite3", "call", "echo"}, {{"PENDREL_DB", ledger}});
  std::filesystem::current_path(previous);
  EXPECT_EQ(JSON::parse(relative.out)["database"], JSON(folder / "here.sqlite3"));
}

TEST_F(EntryTest, FailuresExitWithOneAndTheMessage) {
  std::ofstream(folder / "text.sqlite3") << "plain text that SQLite refuses to read as a database file";
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"--db", ledger, "call", "fail"}, "pendrel: Unknown project: P\n"},
      {{"--db", ledger, "call", "nope"}, "pendrel: Unknown operation: nope\n"},
      {{"--db", folder / "text.sqlite3", "call", "echo"}, "pendrel: file is not a database\n"},
  };
  for (const auto& c : cases) {
    const auto outcome = run(c.arguments);
    EXPECT_EQ(outcome.status, PendrelCLI::failure) << c.message;
    EXPECT_EQ(outcome.err, c.message);
    EXPECT_EQ(outcome.out, "");
  }
}

TEST_F(EntryTest, ApiSchemaDescribesTheTable) {
  const auto outcome = run({"api", "schema"});
  EXPECT_EQ(outcome.status, PendrelCLI::success);
  EXPECT_EQ(outcome.out,
            "[\n  {\n    \"name\": \"echo\",\n    \"summary\": \"Returns what it was given.\",\n    \"effect\": \"read\"\n"
            "  },\n  {\n    \"name\": \"fail\",\n    \"summary\": \"Always fails.\",\n    \"effect\": \"write.config\"\n"
            "  },\n  {\n    \"name\": \"import_harness_usage\",\n    \"summary\": \"Shows its input.\",\n"
            "    \"effect\": \"write.reversible\"\n  }\n]\n");
}

// The built program, run as a separate process.
test::ProgramRun runProgram(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), std::string(PENDREL_BIN_DIR) + "/PendrelCLI");
  return test::runProgram(arguments);
}

TEST(ProgramTest, ExitStatusesAndStreams) {
  TempFolder folder;
  const auto unknown = runProgram({"--db", folder / "new/ledger.sqlite3", "call", "nope"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err, "pendrel: Unknown operation: nope\n");
  EXPECT_EQ(unknown.out, "");
  EXPECT_FALSE(std::filesystem::exists(folder / "new"));

  const auto schema = runProgram({"api", "schema"});
  EXPECT_EQ(schema.status, 0);
  EXPECT_EQ(schema.out, Core::describe().pythonText(2) + "\n");
  EXPECT_EQ(schema.err, "");

  const auto bare = runProgram({});
  EXPECT_EQ(bare.status, 2);
  EXPECT_EQ(bare.err, usage);
}

}  // namespace
}  // namespace pendrel
