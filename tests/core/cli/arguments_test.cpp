// Tests of the argument parser's mechanics: finding the row, the ledger path, key order, and the usage text.
#include "core/cli/arguments.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pendrel::CLI {
namespace {

const Environment environment{{"PENDREL_DB", "/tmp/from-environment.sqlite3"}};

std::string failure(const std::vector<std::string>& arguments, const std::vector<Command>& table = commands()) {
  try {
    parse(arguments, environment, table);
  } catch (const UsageError& error) {
    return error.message();
  }
  return "";
}

std::string inCurrentFolder(const std::string& name) { return (std::filesystem::current_path() / name).string(); }

TEST(Arguments, VectorsThatNameNoCommand) {
  const std::vector<std::vector<std::string>> vectors{
      {}, {"frobnicate"}, {"project"}, {"--dbx", "init"}, {"--db", "x.sqlite3"}, {"--db=x", "--db", "y"},
      {"Project", "list"}, {"call", "list_projects"}, {"api", "schema"}, {"--", "init"},
  };
  for (const auto& arguments : vectors) {
    EXPECT_FALSE(parse(arguments, environment).has_value()) << (arguments.empty() ? "" : arguments.front());
  }
}

TEST(Arguments, MatchingRowTakesTheMostWordsThenTheEarliest) {
  const std::vector<std::string_view> rows{"a", "a b", "a b", "b c d"};
  const struct {
    std::vector<std::string> arguments;
    std::size_t position;
    std::optional<std::size_t> row;
  } cases[] = {
      {{"a", "b", "c"}, 0, 1}, {{"a", "c"}, 0, 0},       {{"x", "a", "b"}, 1, 1}, {{"b", "c"}, 0, std::nullopt},
      {{"b", "c", "d"}, 0, 3}, {{"a", "b"}, 2, std::nullopt}, {{}, 0, std::nullopt},
  };
  for (const auto& [arguments, position, row] : cases) {
    EXPECT_EQ(matchingRow(arguments, position, rows), row) << arguments.size() << " at " << position;
  }
}

TEST(Arguments, EveryCommandBuiltAloneIsItsRowOfTheTable) {
  const std::vector<Command>& table = commands();
  ASSERT_EQ(commandWords().size(), table.size());
  for (std::size_t row = 0; row < table.size(); ++row) {
    const Command alone = command(row);
    EXPECT_EQ(alone.words, table[row].words) << commandWords()[row];
    EXPECT_EQ(matchingRow(alone.words, 0, commandWords()), row) << commandWords()[row];
  }
}

TEST(Arguments, DatabaseOptions) {
  EXPECT_EQ(failure({"--db"}), "argument --db: expected one argument");
  EXPECT_EQ(failure({"--db", "a", "--db"}), "argument --db: expected one argument");

  const auto database = [](const std::vector<std::string>& arguments) {
    return parse(arguments, environment)->database;
  };
  EXPECT_EQ(database({"--db", "x.sqlite3", "--db=y.sqlite3", "project", "list"}), inCurrentFolder("y.sqlite3"));
  EXPECT_EQ(database({"--db=y.sqlite3", "--db", "/abs/x.sqlite3", "project", "list"}), "/abs/x.sqlite3");
  EXPECT_EQ(database({"--db", "/a/../b/./l.sqlite3", "project", "list"}), "/b/l.sqlite3");
  EXPECT_EQ(database({"project", "list"}), "/tmp/from-environment.sqlite3");
  // The value after "--db" is taken whatever it looks like.
  EXPECT_EQ(database({"--db", "--db", "project", "list"}), inCurrentFolder("--db"));

  EXPECT_EQ(parse({"project", "list"}, {{"PENDREL_DB", "rel.sqlite3"}})->database, inCurrentFolder("rel.sqlite3"));
  // After the command words, --db is just an option the row does not define.
  EXPECT_EQ(failure({"project", "list", "--db", "x"}), "unrecognized arguments: --db x");
}

TEST(Arguments, ParsedKeepsTheRowAndItsParameters) {
  const std::optional<Parsed> parsed = parse({"--db", "/l.sqlite3", "time", "P", "--minutes", "5"}, environment);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->command.words, std::vector<std::string>{"time"});
  EXPECT_EQ(parsed->command.operation, "log_time");
  EXPECT_EQ(parsed->params.pythonText(std::nullopt), R"({"minutes": "5", "project": "P"})");
  EXPECT_EQ(parsed->database, "/l.sqlite3");
}

bool refuseDry(const JSON& params) { return !(params["dry"] == JSON(true)); }
bool isShort(std::string_view text) { return text.size() <= 3; }

// A small table that exercises what the real one has no row for.
std::vector<Command> sampleTable() {
  return {
      {.words = {"a"}, .operation = "first_a"},
      {.words = {"a"}, .operation = "second_a"},
      {.words = {"a", "b"},
       .positionals = {"p"},
       .options = {{"--zeta", value("dest")},
                   {"--alpha", value("dest")},
                   {"--none", constant("list")},
                   {"--add", append("list")},
                   {"--dry", flag("dry")},
                   {"--code", value("code")}},
       .operation = "a_b",
       .defaults = JSON::object({{"dest", "default"}}),
       .ported = refuseDry,
       .checks = {{"code", Check{"short_code", isShort}}}},
      {.words = {"c"}, .operation = "c", .defaults = JSON::object({{"n", 5}}), .integers = {"n"}},
      {.words = {"d"}, .operation = "d", .defaults = JSON::object({{"n", "x"}}), .integers = {"n"}},
  };
}

std::string sampleParams(const std::vector<std::string>& arguments) {
  const std::optional<Parsed> parsed = parse(arguments, environment, sampleTable());
  return parsed ? parsed->command.operation + " " + parsed->params.pythonText(std::nullopt) : "absent";
}

TEST(Arguments, RowChoice) {
  EXPECT_EQ(sampleParams({"a"}), "first_a {}");
  EXPECT_EQ(sampleParams({"a", "b", "x"}), R"(a_b {"dest": "default", "p": "x"})");
}

TEST(Arguments, StoresKeepFirstPlaceAndLastValue) {
  EXPECT_EQ(sampleParams({"a", "b", "x", "--zeta", "z", "--alpha", "y"}), R"(a_b {"dest": "y", "p": "x"})");
  EXPECT_EQ(sampleParams({"a", "b", "--add", "1", "--none", "--add", "2", "x"}),
            R"(a_b {"dest": "default", "list": ["2"], "p": "x"})");
  EXPECT_EQ(sampleParams({"a", "b", "--none", "x"}), R"(a_b {"dest": "default", "list": null, "p": "x"})");
}

TEST(Arguments, UnportedParametersNameNoCommand) {
  EXPECT_EQ(sampleParams({"a", "b", "x", "--dry"}), "absent");
  // A refusal still comes first.
  EXPECT_EQ(failure({"a", "b", "--dry"}, sampleTable()), "the following arguments are required: p");
}

TEST(Arguments, LabelsAndChecks) {
  EXPECT_EQ(sampleTable()[2].label("dest"), "--alpha");
  EXPECT_EQ(failure({"a", "b", "x", "--code", "long"}, sampleTable()), "argument --code: invalid short_code value: 'long'");
  // A value that is not a text fails the integer test with an empty text.
  EXPECT_EQ(failure({"c"}, sampleTable()), "argument n: invalid int value: ''");
  EXPECT_EQ(failure({"d"}, sampleTable()), "argument n: invalid int value: 'x'");
}

TEST(Arguments, UsageText) {
  const std::vector<std::string> rows{
      "init",           "project add",       "project map",       "project unmap",     "project list",
      "client list",    "client save",       "appearance",        "subscription set",  "subscription remove",
      "subscription list", "model-rate",     "time",              "expense",           "remove",
      "focus record",   "focus recover",     "focus config",      "focus save-rule",   "focus chrome-profiles",
      "focus chrome-client", "focus slack-client", "focus delete-rule", "focus delete-details", "focus details",
      "focus auto-rules", "focus classify",  "focus assign-agents", "focus timeline",  "github status",
      "github set",     "github refresh",    "github autolink",   "github unlink",     "github route-pr",
      "assign",         "import-harness",    "sync",              "billing show",      "billing set",
      "billing exchange-rate", "billing summary", "report",       "review",            "snapshot",
      "export",         "report-rows",       "assign-group",      "entries",           "refresh-prices",
      "openrouter-sync", "toggl projects",   "toggl link",        "toggl workspace",   "toggl unlink",
      "toggl import",   "blocks",
  };
  std::string expected = "usage: pendrel [--db PATH] <command> ...\n\ncommands:\n";
  for (const std::string& row : rows) expected += "  " + row + "\n";
  expected += "  call <operation> [--json PARAMS]\n  api schema";
  EXPECT_EQ(usage(), expected);
}

}  // namespace
}  // namespace pendrel::CLI
