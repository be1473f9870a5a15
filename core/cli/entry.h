// PendrelCLI's entry: the argument forms the program knows and its exit statuses.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/engine/engine.h"
#include "core/engine/values.h"

namespace pendrel::PendrelCLI {

// Exit statuses: success, an operation or ledger failure, a usage error.
inline constexpr int success = 0;
inline constexpr int failure = 1;
inline constexpr int usageError = 2;

// Runs the arguments (without the program name):
//   [--db PATH] call <operation> [--json PARAMS]   one operation, its result as JSON
//   api schema                                      the operation table
// Results go to out as two-space-indented JSON and a line feed; messages go to
// err as "pendrel: " + message ("pendrel: error: " for usage errors). The
// table is the engine's own unless another is given.
int main(const std::vector<std::string>& arguments, const Values::Environment& environment, std::ostream& out,
         std::ostream& err, const OperationTable& table = Engine::operations());

}  // namespace pendrel::PendrelCLI
