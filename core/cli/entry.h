// PendrelCLI's entry: the argument forms the program knows and its exit statuses.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/engine/engine.h"
#include "core/engine/base/values.h"

namespace pendrel::PendrelCLI {

// Exit statuses: success, an operation or ledger failure, a usage error.
inline constexpr int success = 0;
inline constexpr int failure = 1;
inline constexpr int usageError = 2;

// Runs the arguments (without the program name), trying in order:
//   [--db PATH] diary ...                           the diary command (DiaryCLI::run)
//   the commands of the grammar, reading all of `in` when the command
//     consumes standard input and printing the bytes it gives;
//   [--db PATH] call <operation> [--json PARAMS]   one operation, its result as JSON
//   api schema                                      the operation table
// and printing the usage text to err for anything else. JSON results go to
// out two-space-indented with a line feed; messages go to err as
// "pendrel: " + message ("pendrel: error: " for usage errors). Operations come
// from the table given.
int main(const std::vector<std::string>& arguments, const Values::Environment& environment, std::istream& in,
         std::ostream& out, std::ostream& err, const OperationTable& table);

// The operation the arguments would run through the grammar or the call form,
// read without running anything; nothing for another form or arguments that
// are refused (main() then reports the refusal).
std::optional<std::string> operationOf(const std::vector<std::string>& arguments,
                                       const Values::Environment& environment);

}  // namespace pendrel::PendrelCLI
