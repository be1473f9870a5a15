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

// The command the arguments name: its operation, what it is called with and the form of its output.
struct Call {
  Output output;
  Target target;
  OperationContext context;
};

Call callOf(const Parsed& parsed, std::optional<std::string> input) {
  return Call{parsed.command.output, parsed.command.target(parsed.params),
              OperationContext{parsed.database, OperationContext::Actor::cli, std::move(input)}};
}

std::optional<Call> command(const std::vector<std::string>& arguments, const std::optional<std::string>& input,
                            const Environment& environment) {
  const std::optional<Parsed> parsed = parsedOrRefused(arguments, environment);
  if (!parsed) return std::nullopt;
  return callOf(*parsed, input);
}

// What run() gives, with database and file-system failures as EngineError::invalid with their bare message.
template <typename Run>
auto plainFailures(Run run) {
  try {
    return run();
  } catch (const SQLiteError& error) {
    throw EngineError::invalid(error.message());
  } catch (const std::system_error& error) {
    // File-system failures (std::filesystem_error among them).
    throw EngineError::invalid(error.what());
  }
}

// Runs the command the arguments name, nothing when they name none.
std::optional<Result> called(const std::vector<std::string>& arguments, const std::optional<std::string>& input,
                             const Environment& environment, const OperationTable& table) {
  const std::optional<Call> call = command(arguments, input, environment);
  if (!call) return std::nullopt;
  const Target& target = call->target;
  return Result{call->output,
                plainFailures([&] { return Engine::call(table, target.operation, target.params, call->context); })};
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

bool run(const std::vector<std::string>& arguments, const std::function<std::string()>& readInput,
         const Environment& environment, const OperationTable& table, std::ostream& out) {
  return prefixedFailures([&] {
    const std::optional<Parsed> parsed = parsedOrRefused(arguments, environment);
    if (!parsed) return false;
    std::optional<std::string> input;
    if (parsed->command.consumesInput(parsed->params)) input = readInput();
    const Call call = callOf(*parsed, std::move(input));
    const Target& target = call.target;
    if (call.output == Output::json) {
      // An operation that writes its result as it is made never holds it whole.
      TextLayout layout(2, false, [&](std::string_view piece) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
      });
      const auto piece = [&](std::string_view compact) {
        layout(compact);
        // An empty piece: what came before it goes to the reader now.
        if (compact.empty()) {
          layout.finish();
          out.flush();
        }
      };
      if (plainFailures([&] { return Engine::write(table, target.operation, target.params, call.context, piece); })) {
        layout.finish();
        out << '\n';
        return true;
      }
    }
    const JSON value = plainFailures([&] { return Engine::call(table, target.operation, target.params, call.context); });
    writeOutput(call.output, value, out);
    return true;
  });
}

}  // namespace pendrel::CLI
