// The command runner: one grammar command through the engine, and the bytes it prints.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/cli/arguments.h"
#include "core/engine/engine.h"
#include "core/engine/base/error.h"

namespace pendrel::CLI {

// A refused command line, as the runner throws it: EngineError::invalid
// with "pendrel: error: " and the parser's message. Callers that tell usage
// errors apart (for an exit status) catch it before EngineError.
class UsageFailure : public EngineError {
 public:
  explicit UsageFailure(const UsageError& error)
      : EngineError(Kind::invalid, "pendrel: error: " + error.message()) {}
};

// The bytes of an operation's result in an output form: json is the
// two-space-indented text and a line feed; none is empty; id is the text
// under "id" and a line feed (a line feed alone without one); auto is a
// text result verbatim, nothing for null, and json for anything else.
std::string outputBytes(Output output, const JSON& result);
// The same bytes written to out piece by piece as they are made.
void writeOutput(Output output, const JSON& result, std::ostream& out);

// Runs one command line of the grammar (without the program name) with
// actor cli, handing `input` to the operation as its input bytes. Returns
// the bytes to print, or nothing when the arguments name no command.
// Throws UsageFailure for a refused command line; an engine, database or
// file-system failure as EngineError::invalid with "pendrel: " and its
// message; any other error unchanged. Nothing is printed here.
std::optional<std::string> run(const std::vector<std::string>& arguments, const std::optional<std::string>& input,
                               const Environment& environment, const OperationTable& table);

// The same run writing its bytes to out as they are made, so that a large
// result is never held whole as text. The input is `readInput`'s bytes, asked
// for only once the command line is known to consume them, so that nothing
// else waits on a terminal. False when the arguments name no command.
bool run(const std::vector<std::string>& arguments, const std::function<std::string()>& readInput,
         const Environment& environment, const OperationTable& table, std::ostream& out);

// The same run for a caller inside the process, which shows a failure's
// message alone: an engine error passes unchanged, a database or file-system
// failure throws EngineError::invalid with its bare message. A refused
// command line still throws UsageFailure, whose text keeps the
// "pendrel: error: " that tells it from other failures.
std::optional<std::string> runInProcess(const std::vector<std::string>& arguments,
                                        const std::optional<std::string>& input, const Environment& environment,
                                        const OperationTable& table);

}  // namespace pendrel::CLI
