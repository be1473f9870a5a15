// PendrelCLI: the command-line program over the ledger's operations.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <sstream>

#include "core/all/core.h"
#include "core/cli/entry.h"
#include "core/cli/mcp_lines.h"
#include "core/cli/mcp_server.h"

int main(int argc, char** argv) {
  // A reader that has gone makes writes fail with EPIPE instead of ending the
  // program: the MCP server still closes its registry row, and a command
  // reports the output it could not write.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto environment = pendrel::Values::processEnvironment();
  // The MCP server first: it answers nothing for any other command.
  if (const auto status = pendrel::MCP::run(arguments, environment, pendrel::Core::mcpServices())) return *status;
  // The output is written whole at the end, so that a write that fails (a
  // full disk, a reader that has gone) is reported with its reason instead
  // of lost without a word; what the command did stays done.
  std::ostringstream output;
  const int status =
      pendrel::PendrelCLI::main(arguments, environment, std::cin, output, std::cerr, pendrel::Core::operations());
  errno = 0;
  if (!pendrel::MCP::writeAll(STDOUT_FILENO, output.view())) {
    std::cerr << pendrel::MCP::writeFailure(errno) << '\n';
    return pendrel::PendrelCLI::failure;
  }
  return status;
}
