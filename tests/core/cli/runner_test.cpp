// Tests of the command runner: output forms, routing into the engine, error conversion and input.
#include "core/cli/runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "core/all/core.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/database.h"
#include "tests/support/engine_errors.h"
#include "tests/support/temp_folder.h"

namespace pendrel::CLI {
namespace {

TEST(Runner, OutputForms) {
  struct Case {
    Output output;
    JSON result;
    std::string bytes;
  };
  const JSON record = JSON::object({{"id", "e-1"}, {"tags", JSON::array({1, "é"})}});
  const std::string recordText = "{\n  \"id\": \"e-1\",\n  \"tags\": [\n    1,\n    \"é\"\n  ]\n}\n";
  const std::vector<Case> cases{
      {Output::json, record, recordText},
      {Output::json, JSON::array(), "[]\n"},
      {Output::json, JSON("text"), "\"text\"\n"},
      {Output::json, JSON(), "null\n"},
      {Output::none, record, ""},
      {Output::none, JSON("text"), ""},
      {Output::id, record, "e-1\n"},
      {Output::id, JSON::object({{"id", 5}}), "\n"},
      {Output::id, JSON::object(), "\n"},
      {Output::id, JSON("e-1"), "\n"},
      {Output::automatic, JSON("Week 12\n  Acme  3.5 h"), "Week 12\n  Acme  3.5 h"},
      {Output::automatic, JSON(""), ""},
      {Output::automatic, JSON(), ""},
      {Output::automatic, record, recordText},
      {Output::automatic, JSON(false), "false\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outputBytes(c.output, c.result), c.bytes) << name(c.output) << " " << c.result.pythonText(std::nullopt);
    std::ostringstream written;
    writeOutput(c.output, c.result, written);
    EXPECT_EQ(written.str(), c.bytes) << name(c.output) << " " << c.result.pythonText(std::nullopt);
  }
}

// What the last fake operation received.
struct Received {
  std::string operation;
  JSON params;
  OperationContext context;
};
Received received;

template <const char* Name>
JSON recording(const JSON& params, Database&, const OperationContext& context) {
  received = {Name, params, context};
  return JSON::object({{"id", "entry-7"}, {"operation", Name}});
}

constexpr char logTime[] = "log_time";
constexpr char setTrackingEnabled[] = "set_tracking_enabled";
constexpr char recordActivity[] = "record_activity";

JSON reportText(const JSON&, Database&, const OperationContext&) { return "Acme 1.0 h\n"; }
JSON clearedNothing(const JSON&, Database&, const OperationContext&) { return nullptr; }
JSON unknownProject(const JSON&, Database&, const OperationContext&) {
  throw EngineError::notFound("Unknown project: P");
}
JSON databaseFailure(const JSON&, Database&, const OperationContext&) { throw SQLiteError(1, "no such table: x"); }
JSON fileFailure(const JSON&, Database&, const OperationContext&) {
  throw std::filesystem::filesystem_error("cannot open", std::filesystem::path("/nowhere/f.csv"),
                                          std::make_error_code(std::errc::no_such_file_or_directory));
}
JSON programFault(const JSON&, Database&, const OperationContext&) { throw std::logic_error("broken invariant"); }

// The output stream a written operation's run prints to, and what it held
// when the operation asked for its first piece to reach the reader.
std::ostringstream* printedTo = nullptr;
std::string printedAtMark;

JSON wholeRows(const JSON&, Database&, const OperationContext&) {
  return JSON::object({{"start", "2025-06-01"}, {"rows", JSON::array({1})}});
}
void writtenRows(const JSON&, Database&, const OperationContext&, const EngineOperation::Pieces& pieces) {
  pieces(R"({"start":"2025-06-01")");
  pieces({});
  printedAtMark = printedTo->str();
  pieces(R"(,"rows":[)");
  pieces("1]}");
}

class RunnerEngine : public ::testing::Test {
 protected:
  test::TempFolder folder;
  const std::string ledger = folder / "ledger.sqlite3";
  const Environment environment{{"PENDREL_DB", ledger}};
  const OperationTable table = Engine::table({&operations});

  static inline const std::vector<EngineOperation> operations{
      {"log_time", "Log time", Effect::reversible, recording<logTime>},
      {"set_tracking_enabled", "Switch tracking", Effect::config, recording<setTrackingEnabled>},
      {"record_activity", "Record activity", Effect::reversible, recording<recordActivity>},
      {"usage_report_text", "Report text", Effect::read, reportText},
      {"clear_openrouter", "Clear OpenRouter", Effect::config, clearedNothing},
      {"delete_entry", "Delete an entry", Effect::guarded, unknownProject},
      {"list_projects", "List projects", Effect::read, databaseFailure},
      {"export_entries", "Export", Effect::read, fileFailure},
      {"list_clients", "List clients", Effect::read, programFault},
      {"report_rows", "Report rows", Effect::read, wholeRows, writtenRows},
  };

  std::optional<std::string> runs(const std::vector<std::string>& arguments,
                                  const std::optional<std::string>& input = std::nullopt) {
    received = {};
    return run(arguments, input, environment, table);
  }

  // The message of the EngineError::invalid that running throws.
  std::string failure(const std::vector<std::string>& arguments) {
    return test::errorMessage([&] { runs(arguments); });
  }
};

TEST_F(RunnerEngine, RunsTheRowsOperationWithActorCliAndPrintsItsForm) {
  EXPECT_EQ(runs({"time", "P", "--minutes", "30"}, "ignored bytes"), "entry-7\n");
  EXPECT_EQ(received.operation, "log_time");
  EXPECT_EQ(received.params.pythonText(std::nullopt), R"({"minutes": "30", "project": "P"})");
  EXPECT_EQ(received.context.actor, OperationContext::Actor::cli);
  EXPECT_EQ(received.context.databasePath, ledger);
  EXPECT_EQ(received.context.input, "ignored bytes");
  EXPECT_TRUE(std::filesystem::exists(ledger));
}

TEST_F(RunnerEngine, DatabaseOptionChoosesTheLedger) {
  const std::string other = folder / "other.sqlite3";
  EXPECT_EQ(runs({"--db", other, "focus", "record"}, "{\"blocks\": []}"), "");
  EXPECT_EQ(received.operation, "record_activity");
  EXPECT_EQ(received.context.databasePath, other);
  EXPECT_EQ(received.context.input, "{\"blocks\": []}");
  EXPECT_FALSE(std::filesystem::exists(ledger));
}

TEST_F(RunnerEngine, RoutesChooseOperationAndParameters) {
  EXPECT_EQ(runs({"focus", "config", "--enabled", "off"}),
            "{\n  \"id\": \"entry-7\",\n  \"operation\": \"set_tracking_enabled\"\n}\n");
  EXPECT_EQ(received.params.pythonText(std::nullopt), R"({"enabled": false})");
  EXPECT_EQ(received.context.input, std::nullopt);
  EXPECT_EQ(runs({"report"}), "Acme 1.0 h\n");
  EXPECT_EQ(runs({"openrouter-sync", "--clear"}), "");
}

TEST_F(RunnerEngine, FailuresArriveAsInvalidWithTheProgramPrefix) {
  EXPECT_EQ(failure({"remove", "4"}), "pendrel: Unknown project: P");
  EXPECT_EQ(failure({"project", "list"}), "pendrel: no such table: x");
  EXPECT_EQ(failure({"export"}),
            "pendrel: filesystem error: cannot open: No such file or directory [/nowhere/f.csv]");
  EXPECT_EQ(failure({"focus", "timeline"}), "pendrel: Unknown operation: get_day");
  EXPECT_THROW(runs({"client", "list"}), std::logic_error);
}

// In the process the same failures carry their message alone; only a
// refused command line keeps the prefix that marks it as one.
TEST_F(RunnerEngine, InProcessFailuresCarryTheBareMessage) {
  const auto inProcess = [&](const std::vector<std::string>& arguments,
                              EngineError::Kind kind = EngineError::Kind::invalid) {
    return test::errorMessage([&] { runInProcess(arguments, std::nullopt, environment, table); }, kind);
  };
  EXPECT_EQ(inProcess({"remove", "4"}, EngineError::Kind::notFound), "Unknown project: P");
  EXPECT_EQ(inProcess({"project", "list"}), "no such table: x");
  EXPECT_EQ(inProcess({"export"}), "filesystem error: cannot open: No such file or directory [/nowhere/f.csv]");
  EXPECT_EQ(inProcess({"project", "add", "X"}), "pendrel: error: the following arguments are required: --kind");
  EXPECT_THROW(runInProcess({"time", "P"}, std::nullopt, environment, table), UsageFailure);
  EXPECT_THROW(runInProcess({"client", "list"}, std::nullopt, environment, table), std::logic_error);
  EXPECT_EQ(runInProcess({"frobnicate"}, std::nullopt, environment, table), std::nullopt);
  EXPECT_EQ(runInProcess({"time", "P", "--minutes", "30"}, "bytes", environment, table), "entry-7\n");
  EXPECT_EQ(received.context.input, "bytes");
}

TEST_F(RunnerEngine, UsageErrorsRunNothing) {
  EXPECT_EQ(failure({"project", "add", "X"}), "pendrel: error: the following arguments are required: --kind");
  EXPECT_THROW(runs({"time", "P"}), UsageFailure);
  EXPECT_EQ(received.operation, "");
  EXPECT_FALSE(std::filesystem::exists(ledger));
}

TEST_F(RunnerEngine, VectorsThatNameNoCommandRunNothing) {
  EXPECT_EQ(runs({"frobnicate"}), std::nullopt);
  EXPECT_EQ(runs({"--db", "x.sqlite3"}), std::nullopt);
  EXPECT_EQ(runs({"call", "log_time"}), std::nullopt);
  EXPECT_EQ(received.operation, "");
  EXPECT_FALSE(std::filesystem::exists(ledger));
}

// Standard input is asked for once the command line is known to consume it, and only then.
TEST_F(RunnerEngine, AsksForInputOnlyForACommandThatConsumesIt) {
  const std::vector<std::pair<std::vector<std::string>, bool>> cases{
      {{"focus", "record"}, true},
      {{"--db", folder / "other.sqlite3", "toggl", "projects"}, true},
      {{"import-harness", "my-agent"}, true},
      {{"openrouter-sync", "--key-stdin"}, true},
      {{"openrouter-sync"}, false},
      {{"openrouter-sync", "--clear"}, false},
      {{"project", "add"}, false},
      {{"import-harness", "My Agent"}, false},
      {{"frobnicate"}, false},
      {{"--db"}, false},
  };
  for (const auto& [arguments, reads] : cases) {
    received = {};
    int asked = 0;
    std::ostringstream out;
    try {
      run(arguments, [&] { ++asked; return std::string("{\"blocks\": []}"); }, environment, table, out);
    } catch (const EngineError&) {
      // A refused command line, or an operation the table here lacks.
    }
    EXPECT_EQ(asked, reads ? 1 : 0) << arguments.back();
    if (received.operation == "record_activity") {
      EXPECT_EQ(received.context.input, "{\"blocks\": []}");
    }
  }
}

// A written result goes out as its operation writes it: what comes before an
// empty piece reaches the output stream at once, laid out as the whole is.
TEST_F(RunnerEngine, AnEmptyPieceHandsOnWhatCameBefore) {
  std::ostringstream out;
  printedTo = &out;
  EXPECT_TRUE(run({"report-rows"}, [] { return std::string(); }, environment, table, out));
  printedTo = nullptr;
  EXPECT_EQ(printedAtMark, "{\n  \"start\": \"2025-06-01\"");
  EXPECT_EQ(out.str(), "{\n  \"start\": \"2025-06-01\",\n  \"rows\": [\n    1\n  ]\n}\n");
}

// A command line that each row accepts: its words, a value for every
// positional, its required options and one option of each one-of group.
std::vector<std::string> acceptedBy(const Command& command) {
  std::vector<std::string> arguments = command.words;
  const auto valueFor = [&](const std::string& key) { return command.integers.contains(key) ? "1" : "a1"; };
  for (const std::string& key : command.positionals) arguments.push_back(valueFor(key));
  std::vector<std::string> names = command.required;
  for (const auto& group : command.oneOf) names.push_back(group.front());
  for (const std::string& name : names) {
    const Option& option = *command.option(name);
    arguments.push_back(name);
    if (option.takesArgument()) arguments.push_back(option.choices ? option.choices->front() : valueFor(option.destination));
  }
  return arguments;
}

// A command whose operation no subsystem has registered yet fails with the
// engine's own message, before any ledger is opened.
TEST(Runner, UnregisteredOperationsFailWithTheEnginesMessage) {
  test::TempFolder folder;
  const Environment environment{{"PENDREL_DB", folder / "ledger.sqlite3"}};
  for (const Command& command : commands()) {
    const std::vector<std::string> arguments = acceptedBy(command);
    const std::optional<Parsed> parsed = parse(arguments, environment);
    ASSERT_TRUE(parsed.has_value()) << command.words.front();
    const std::string operation = command.target(parsed->params).operation;
    if (Core::operation(operation)) continue;
    EXPECT_EQ(test::errorMessage([&] { run(arguments, std::nullopt, environment, Core::operations()); }),
              "pendrel: Unknown operation: " + operation);
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "ledger.sqlite3"));
}

}  // namespace
}  // namespace pendrel::CLI
