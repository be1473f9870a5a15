// PendrelCLI: the command-line program over the ledger's operations.
#include <iostream>

#include "core/all/core.h"
#include "core/cli/entry.h"
#include "core/cli/mcp_server.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto environment = pendrel::Values::processEnvironment();
  // The MCP server first: it answers nothing for any other command.
  if (const auto status = pendrel::MCP::run(arguments, environment, pendrel::Core::mcpServices())) return *status;
  return pendrel::PendrelCLI::main(arguments, environment, std::cin, std::cout, std::cerr, pendrel::Core::operations());
}
