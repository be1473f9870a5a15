// PendrelCLI: the command-line program over the ledger's operations.
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <set>
#include <string>

#include "core/all/core.h"
#include "core/cli/descriptor_output.h"
#include "core/cli/entry.h"
#include "core/cli/mcp_lines.h"
#include "core/cli/mcp_server.h"
#include "core/platform/large_pages.h"

int main(int argc, char** argv) {
  // A reader that has gone makes writes fail with EPIPE instead of ending the
  // program: the MCP server still closes its registry row, and a command
  // reports the output it could not write.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto environment = pendrel::Values::processEnvironment();
  // The MCP server first: it answers nothing for any other command.
  if (const auto status = pendrel::MCP::run(arguments, environment, &pendrel::Core::mcpServices)) return *status;
  // A command ends when it is done: a large read may grow the heap ahead of its records.
  pendrel::LargePages::markShortLived();
  // Each thread allocates from a heap of its own (glibc's default): on one
  // shared heap the reading and building threads queue for its lock, and a
  // year's report-rows took 2.2 s instead of 0.9 s. The two commands that can
  // make hundreds of megabytes of small records run again with their heaps on
  // huge pages once they know they will (the import after its check, the
  // report once it has counted its rows), where every 4 KiB would otherwise
  // cost a page fault: a year's report-rows then takes 0.8 s, a first import
  // of 1.1 GB of history 1.0 s instead of 1.2 s. A smaller command, an
  // unchanged re-sync among them, never pays for the second start.
  static const std::set<std::string, std::less<>> filling = {"report_rows", "sync_agents"};
  if (const auto operation = pendrel::PendrelCLI::operationOf(arguments, environment);
      operation && filling.contains(*operation)) {
    pendrel::LargePages::allowRestart(argv);
  }
  // The output goes out as it is made; a write that fails (a full disk, a
  // reader that has gone) is reported with its reason instead of lost
  // without a word, and what the command did stays done.
  pendrel::CLI::DescriptorOutput descriptor(STDOUT_FILENO);
  std::ostream output(&descriptor);
  const int status =
      pendrel::PendrelCLI::main(arguments, environment, std::cin, output, std::cerr, pendrel::Core::operations());
  if (!descriptor.flush()) {
    std::cerr << pendrel::MCP::writeFailure(descriptor.error()) << '\n';
    return pendrel::PendrelCLI::failure;
  }
  return status;
}
