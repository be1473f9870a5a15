// Ledger: grammar commands run inside the app, their errors, and the snapshot document decoded.
#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/snapshot.h"

namespace pendrel::Ledger {

// The runner's error; its text is the user-facing message alone, shown as it is.
class CommandError : public std::runtime_error {
 public:
  explicit CommandError(const std::string& message) : std::runtime_error(message) {}
  std::string message() const { return what(); }
};

// What a failure says to the user: its message, empty for one that is not a standard exception.
std::string failureDescription(const std::exception_ptr& failure);

// Runs one argument vector of the grammar on the calling thread, over the
// process's environment, and returns the bytes the command prints. The
// secret input, when given, is the command's input and the plain input is
// not used. A vector that names no command throws CommandError "Quillfen
// doesn't know the command " with its first two elements and "."; an engine,
// database or file-system failure throws CommandError with its bare message,
// a refused command line with "pendrel: error: " and the parser's message;
// any other error passes unchanged.
std::string runCommand(const std::vector<std::string>& arguments, const std::optional<std::string>& input,
                       const std::optional<std::string>& secretInput);

// Reads the snapshot command's JSON output, then lets the chat metadata
// complete its activities. Throws DecodingError, and enriches nothing, when
// the document does not fit.
Snapshot decodeSnapshot(std::string_view data);

}  // namespace pendrel::Ledger
