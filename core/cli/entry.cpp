// PendrelCLI's entry: parsing the call and api schema forms and running them.
#include "core/cli/entry.h"

#include <optional>
#include <stdexcept>

#include "core/engine/error.h"
#include "core/engine/values.h"

namespace pendrel::PendrelCLI {
namespace {

const char* const usage =
    "usage: pendrel [--db PATH] <command> ...\n"
    "\n"
    "commands:\n"
    "  call <operation> [--json PARAMS]\n"
    "  api schema\n";

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Call {
  std::string operation;
  JSON params = JSON::object();
};

std::string joined(const std::vector<std::string>& tokens) {
  std::string text;
  for (const auto& token : tokens) text += (text.empty() ? "" : " ") + token;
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
      operation = token;
    } else {
      unrecognized.push_back(token);
    }
    if (params) {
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

}  // namespace

int main(const std::vector<std::string>& arguments, const Values::Environment& environment, std::ostream& out,
         std::ostream& err, const OperationTable& table) {
  try {
    // Leading database options; the last one wins.
    std::optional<std::string> database;
    std::size_t position = 0;
    while (position < arguments.size() && arguments[position].starts_with("--db")) {
      const std::string& token = arguments[position];
      if (token == "--db") {
        if (position + 1 == arguments.size()) throw UsageError("argument --db: expected one argument");
        database = arguments[position + 1];
        position += 2;
      } else if (token.starts_with("--db=")) {
        database = token.substr(5);
        position += 1;
      } else {
        break;
      }
    }
    const auto rest = arguments.size() - position;
    if (rest >= 1 && arguments[position] == "call") {
      const Call call = readCall(arguments, position + 1);
      const OperationContext context{
          database ? Values::resolvedPath(*database) : Values::databasePath(environment),
          OperationContext::Actor::cli, std::nullopt};
      try {
        print(out, Engine::call(table, call.operation, call.params, context));
      } catch (const std::exception& error) {
        err << "pendrel: " << error.what() << '\n';
        return failure;
      }
      return success;
    }
    if (rest >= 2 && arguments[position] == "api" && arguments[position + 1] == "schema") {
      if (rest > 2) throw UsageError("unrecognized arguments: " + joined({arguments.begin() + position + 2, arguments.end()}));
      print(out, Engine::describe(table));
      return success;
    }
    err << usage;
    return usageError;
  } catch (const UsageError& error) {
    err << "pendrel: error: " << error.what() << '\n';
    return usageError;
  }
}

}  // namespace pendrel::PendrelCLI
