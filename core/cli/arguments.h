// The argument parser of the command grammar, its usage messages and the usage text.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/cli/command_table.h"
#include "core/engine/base/json.h"
#include "core/engine/base/values.h"

namespace pendrel::CLI {

using Values::Environment;

// A refusal of the command line; the message carries no program prefix.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  std::string message() const { return what(); }
};

// A command line read against the table.
struct Parsed {
  Command command;
  // Always an object: the row's defaults, then keys in the order the command
  // line first stored them, then the positionals. Option values are texts,
  // flags true, constants their value, repeated options arrays of texts.
  JSON params;
  // The resolved path of the ledger file.
  std::string database;
};

// The leading database options ("--db PATH", "--db=PATH", the last one
// wins) and the position of the first token after them. Throws UsageError
// when "--db" is the last token.
struct DatabaseOption {
  std::optional<std::string> path;
  std::size_t next = 0;
};
DatabaseOption leadingDatabase(const std::vector<std::string>& arguments);

// The refusal of a command-line token that is not valid UTF-8: "argument
// NAME: invalid UTF-8 value: '...'" with each offending byte shown as \xNN.
// Nothing for valid text.
std::optional<std::string> utf8Refusal(std::string_view name, std::string_view token);
// Throws UsageError with that refusal.
void requireUTF8(std::string_view name, std::string_view token);

// Reads the arguments (without the program name) against the table: the
// matched command, its parameters and the ledger path (from --db, else from
// the environment's PENDREL_DB, else the default). Nothing when the
// arguments name no command. Throws UsageError with the exact refusal.
std::optional<Parsed> parse(const std::vector<std::string>& arguments, const Environment& environment,
                            const std::vector<Command>& table);
// The same against commands(), building only the command the arguments name.
std::optional<Parsed> parse(const std::vector<std::string>& arguments, const Environment& environment);

// "usage: pendrel [--db PATH] <command> ...", a blank line, "commands:" and
// one line per command, then the two forms no row handles. No final line feed.
std::string usage(const std::vector<Command>& table = commands());

}  // namespace pendrel::CLI
