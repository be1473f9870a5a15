// The mcp command of PendrelCLI: its options, and the serving loop over standard input and output.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/cli/mcp_session.h"
#include "core/engine/base/values.h"

namespace pendrel::MCP {

// An option of the mcp command that cannot be used; the message is shown
// after "pendrel: ".
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The options of "[--db PATH]... mcp [options]", or nothing when the
// arguments (without the program name) are not an mcp command. A bad option
// throws Refusal; the first one found wins.
std::optional<Options> parseCommand(const std::vector<std::string>& arguments, const Values::Environment& environment);

// Runs the mcp command: nothing when the arguments are not one (the caller
// tries its other commands); 2 after writing a refusal to standard error; 1
// after writing why an answer could not be written to standard output (a
// full disk, say); 0 once the server has served to the end of its input or
// its client has stopped reading. The services are made only for an mcp
// command: a short command does not pay for the tool tables.
std::optional<int> run(const std::vector<std::string>& arguments, const Values::Environment& environment,
                       Services (*services)());

// Serves one connection on standard input and output until the input ends:
// watches the program's own file for updates, keeps the connection's
// registry row alive meanwhile and closes it at the end. Returns what
// serveConnection() returns.
int serve(Options options, const Services& services);

// The serving loop of one session over two file descriptors, with the
// heartbeat of its registry row. It ends at the end of the input and returns
// 0, or when an answer cannot be written (a full disk, a reader that has
// gone) and returns that write's error number. The process decides what
// SIGPIPE does: where it is ignored (PendrelCLI ignores it at its entry), a
// closed output ends the loop and the registry row is still closed.
int serveConnection(Session& session, int input, int output);

// One loop turn for a line that is not blank: the answer line without its
// line end (pure ASCII), or nothing for a notification.
std::optional<std::string> answer(std::string_view line, Session& session);

}  // namespace pendrel::MCP
