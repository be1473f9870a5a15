// PendrelCLI's entry: the grammar, then the call and api schema forms, then the usage text.
#include "core/cli/entry.h"

#include <optional>

#include "core/cli/arguments.h"
#include "core/cli/diary_command.h"
#include "core/cli/diary_run_command.h"
#include "core/cli/restart.h"
#include "core/cli/runner.h"
#include "core/engine/base/error.h"
#include "core/platform/unicode.h"

namespace pendrel::PendrelCLI {
namespace {

using CLI::UsageError;

// One run of the program, as each form sees it.
struct Invocation {
  const std::vector<std::string>& arguments;
  const Values::Environment& environment;
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  const OperationTable& table;
};

// A form answers with an exit status when the arguments are its own, and
// with nothing otherwise.
using Form = std::optional<int> (*)(const Invocation&);

struct Call {
  std::string operation;
  JSON params = JSON::object();
};

// The tokens for a message, each byte that is not UTF-8 shown as \xNN.
std::string joined(const std::vector<std::string>& tokens) {
  std::string text;
  for (const auto& token : tokens) text += (text.empty() ? "" : " ") + unicode::escapedInvalidBytes(token);
  return text;
}

// Reads what follows "call": the operation name, then "--json PARAMS" or
// "--json=PARAMS" (the last one wins).
Call readCall(const std::vector<std::string>& arguments, std::size_t position) {
  Call call;
  std::optional<std::string> operation;
  std::vector<std::string> unrecognized;
  for (std::size_t i = position; i < arguments.size(); ++i) {
    const std::string& token = arguments[i];
    std::optional<std::string> params;
    if (token == "--json") {
      if (i + 1 == arguments.size()) throw UsageError("argument --json: expected one argument");
      params = arguments[++i];
    } else if (token.starts_with("--json=")) {
      params = token.substr(7);
    } else if (!operation && !token.starts_with("-")) {
      CLI::requireUTF8("operation", token);
      operation = token;
    } else {
      unrecognized.push_back(token);
    }
    if (params) {
      CLI::requireUTF8("--json", *params);
      try {
        call.params = JSON::parse(*params);
      } catch (const EngineError& error) {
        throw UsageError("argument --json: " + error.message());
      }
      if (!call.params.pairs()) throw UsageError("argument --json: PARAMS must be a JSON object");
    }
  }
  if (!operation) throw UsageError("the following arguments are required: operation");
  if (!unrecognized.empty()) throw UsageError("unrecognized arguments: " + joined(unrecognized));
  call.operation = std::move(*operation);
  return call;
}

void print(std::ostream& out, const JSON& value) { out << value.pythonText(2) << '\n'; }

std::string readAll(std::istream& in) {
  std::string bytes;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// The commands of the grammar. Standard input is read only for a command
// that consumes it, so that nothing else waits on a terminal.
std::optional<int> grammar(const Invocation& run) {
  try {
    if (!CLI::run(run.arguments, [&] { return readAll(run.in); }, run.environment, run.table, run.out)) {
      return std::nullopt;
    }
    return success;
  } catch (const CLI::UsageFailure& error) {
    run.err << error.message() << '\n';
    return usageError;
  } catch (const EngineError& error) {
    // Already "pendrel: " and the message.
    run.err << error.message() << '\n';
    return failure;
  } catch (const std::exception& error) {
    run.err << "pendrel: " << error.what() << '\n';
    return failure;
  }
}

// "[--db PATH] call <operation> [--json PARAMS]" and "api schema".
std::optional<int> operationForms(const Invocation& run) {
  const std::vector<std::string>& arguments = run.arguments;
  try {
    const CLI::DatabaseOption database = CLI::leadingDatabase(arguments);
    const std::size_t position = database.next;
    const auto rest = arguments.size() - position;
    if (rest >= 1 && arguments[position] == "call") {
      const Call call = readCall(arguments, position + 1);
      const OperationContext context{
          database.path ? Values::resolvedPath(*database.path) : Values::databasePath(run.environment),
          OperationContext::Actor::cli, std::nullopt};
      try {
        print(run.out, Engine::call(run.table, call.operation, call.params, context));
      } catch (const std::exception& error) {
        run.err << "pendrel: " << error.what() << '\n';
        return failure;
      }
      return success;
    }
    if (rest >= 2 && arguments[position] == "api" && arguments[position + 1] == "schema") {
      if (rest > 2) {
        throw UsageError("unrecognized arguments: " + joined({arguments.begin() + position + 2, arguments.end()}));
      }
      print(run.out, Engine::describe(run.table));
      return success;
    }
    return std::nullopt;
  } catch (const UsageError& error) {
    run.err << "pendrel: error: " << error.message() << '\n';
    return usageError;
  }
}

// "[--db PATH] diary ...": the text to standard output with a line feed,
// failures and the usage line to standard error.
std::optional<int> diary(const Invocation& run) {
  CLI::DatabaseOption database;
  try {
    database = CLI::leadingDatabase(run.arguments);
  } catch (const UsageError&) {
    return std::nullopt;
  }
  if (database.next == run.arguments.size() || run.arguments[database.next] != "diary") return std::nullopt;
  const std::vector<std::string> words(run.arguments.begin() + static_cast<std::ptrdiff_t>(database.next) + 1,
                                       run.arguments.end());
  const std::string path =
      database.path ? Values::resolvedPath(*database.path) : Values::databasePath(run.environment);
  const auto outcome = DiaryCLI::run(words, path, MCP::ownExecutablePath().value_or("PendrelCLI"),
                                     [&] { return readAll(run.in); }, run.table);
  (outcome.status == success ? run.out : run.err) << outcome.text << '\n';
  return outcome.status;
}

// "diary-run LEDGER ROUTINE_ID AGENT EXECUTABLE FOLDER [--force]", which a routine's timer starts.
std::optional<int> diaryRun(const Invocation& run) {
  if (run.arguments.empty() || run.arguments[0] != "diary-run") return std::nullopt;
  return DiaryRunCLI::run({run.arguments.begin() + 1, run.arguments.end()}, MCP::ownExecutablePath(), run.err);
}

// Tried in this order; the first form that knows the arguments answers.
// The MCP server goes before them all (main.cpp), then the diary commands.
constexpr Form forms[] = {diaryRun, diary, grammar, operationForms};

}  // namespace

int main(const std::vector<std::string>& arguments, const Values::Environment& environment, std::istream& in,
         std::ostream& out, std::ostream& err, const OperationTable& table) {
  const Invocation run{arguments, environment, in, out, err, table};
  for (const Form form : forms) {
    if (const std::optional<int> status = form(run)) return *status;
  }
  err << CLI::usage() << '\n';
  return usageError;
}

std::optional<std::string> operationOf(const std::vector<std::string>& arguments,
                                       const Values::Environment& environment) {
  try {
    if (const auto parsed = CLI::parse(arguments, environment)) return parsed->command.target(parsed->params).operation;
    const CLI::DatabaseOption database = CLI::leadingDatabase(arguments);
    if (database.next < arguments.size() && arguments[database.next] == "call") {
      return readCall(arguments, database.next + 1).operation;
    }
  } catch (const UsageError&) {
  }
  return std::nullopt;
}

}  // namespace pendrel::PendrelCLI
