// The command runner: parse, route, Engine::call with actor cli, and the output forms.
#include "core/cli/runner.h"

#include <string_view>
#include <system_error>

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

}  // namespace

std::string outputBytes(Output output, const JSON& result) {
  switch (output) {
    case Output::none: return "";
    case Output::id: {
      const std::string* id = result["id"].string();
      return (id ? *id : std::string()) + "\n";
    }
    case Output::automatic:
      if (const std::string* text = result.string()) return *text;
      if (result.isNull()) return "";
      break;
    case Output::json: break;
  }
  return result.pythonText(2, false) + "\n";
}

std::optional<std::string> runInProcess(const std::vector<std::string>& arguments,
                                        const std::optional<std::string>& input, const Environment& environment,
                                        const OperationTable& table) {
  const std::optional<Parsed> parsed = parsedOrRefused(arguments, environment);
  if (!parsed) return std::nullopt;
  const OperationContext context{parsed->database, OperationContext::Actor::cli, input};
  const Target target = parsed->command.target(parsed->params);
  try {
    return outputBytes(parsed->command.output, Engine::call(table, target.operation, target.params, context));
  } catch (const SQLiteError& error) {
    throw EngineError::invalid(error.message());
  } catch (const std::system_error& error) {
    // File-system failures (std::filesystem_error among them).
    throw EngineError::invalid(error.what());
  }
}

std::optional<std::string> run(const std::vector<std::string>& arguments, const std::optional<std::string>& input,
                               const Environment& environment, const OperationTable& table) {
  try {
    return runInProcess(arguments, input, environment, table);
  } catch (const UsageFailure&) {
    throw;
  } catch (const EngineError& error) {
    throw prefixed(error.message());
  }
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
