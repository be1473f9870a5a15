// The command runner: parse, route, Engine::call with actor cli, and the output forms.
#include "core/cli/runner.h"

#include <string_view>
#include <system_error>

#include "core/engine/base/json_pieces.h"
#include "core/engine/ledger/database.h"

namespace pendrel::CLI {
namespace {

EngineError prefixed(std::string_view message) { return EngineError::invalid("pendrel: " + std::string(message)); }

std::optional<Parsed> parsedOrRefused(const std::vector<std::string>& arguments, const Environment& environment) {
  try {
    return parse(arguments, environment);
  } catch (const UsageError& error) {
    throw UsageFailure(error);
  }
}

// An operation's result and the form it is printed in.
struct Result {
  Output output;
  JSON value;
};

// Runs the command the arguments name, nothing when they name none; database and file-system failures
// become EngineError::invalid with their bare message.
std::optional<Result> called(const std::vector<std::string>& arguments, const std::optional<std::string>& input,
                             const Environment& environment, const OperationTable& table) {
  const std::optional<Parsed> parsed = parsedOrRefused(arguments, environment);
  if (!parsed) return std::nullopt;
  const OperationContext context{parsed->database, OperationContext::Actor::cli, input};
  const Target target = parsed->command.target(parsed->params);
  try {
    return Result{parsed->command.output, Engine::call(table, target.operation, target.params, context)};
  } catch (const SQLiteError& error) {
    throw EngineError::invalid(error.message());
  } catch (const std::system_error& error) {
    // File-system failures (std::filesystem_error among them).
    throw EngineError::invalid(error.what());
  }
}

// The run's failures as a program reports them: "pendrel: " before an engine error's message.
template <typename Run>
auto prefixedFailures(Run run) {
  try {
    return run();
  } catch (const UsageFailure&) {
    throw;
  } catch (const EngineError& error) {
    throw prefixed(error.message());
  }
}

// Whether the output form prints the result as JSON text.
bool printsJSON(Output output, const JSON& result) {
  switch (output) {
    case Output::none:
    case Output::id: return false;
    case Output::automatic: return !result.string() && !result.isNull();
    case Output::json: return true;
  }
  return true;
}

}  // namespace

std::string outputBytes(Output output, const JSON& result) {
  if (printsJSON(output, result)) return result.pythonText(2, false) + "\n";
  if (output == Output::id) {
    const std::string* id = result["id"].string();
    return (id ? *id : std::string()) + "\n";
  }
  const std::string* text = output == Output::automatic ? result.string() : nullptr;
  return text ? *text : std::string();
}

void writeOutput(Output output, const JSON& result, std::ostream& out) {
  if (!printsJSON(output, result)) {
    out << outputBytes(output, result);
    return;
  }
  writeText(result, 2, false, [&](std::string_view piece) {
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  });
  out << '\n';
}

std::optional<std::string> runInProcess(const std::vector<std::string>& arguments,
                                        const std::optional<std::string>& input, const Environment& environment,
                                        const OperationTable& table) {
  const std::optional<Result> result = called(arguments, input, environment, table);
  if (!result) return std::nullopt;
  return outputBytes(result->output, result->value);
}

std::optional<std::string> run(const std::vector<std::string>& arguments, const std::optional<std::string>& input,
                               const Environment& environment, const OperationTable& table) {
  return prefixedFailures([&] { return runInProcess(arguments, input, environment, table); });
}

bool run(const std::vector<std::string>& arguments, const std::optional<std::string>& input,
         const Environment& environment, const OperationTable& table, std::ostream& out) {
  const std::optional<Result> result = prefixedFailures([&] { return called(arguments, input, environment, table); });
  if (!result) return false;
  writeOutput(result->output, result->value, out);
  return true;
}

bool readsInput(const std::vector<std::string>& arguments) {
  try {
    const std::optional<Parsed> parsed = parse(arguments, Values::processEnvironment());
    return parsed && parsed->command.consumesInput(parsed->params);
  } catch (const UsageError&) {
    return false;
  }
}

}  // namespace pendrel::CLI
