// PendrelCLI: the command-line program over the ledger's operations.
#include <malloc.h>
#include <unistd.h>

#include <csignal>
#include <iostream>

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
  // Every thread allocates from the main heap: a heap of a thread's own is made on
  // small pages, and the records that the reading and building threads make
  // there cost a page fault every 4 KiB (a year's report: 60,000 of them and a
  // third of its processor time). One heap also spares the main thread its
  // frees into the other heaps. Set before any thread starts, so none has its own.
  // Not for the agent import: its readers allocate on every core at once and
  // would queue for the one heap's lock (a first import of 1.1 GB of history
  // waited 90,000 times and spent twice the system time). Their heaps then
  // grow on huge pages instead (a fifth less time for that import).
  if (pendrel::PendrelCLI::operationOf(arguments, environment) == "sync_agents") {
    pendrel::LargePages::restartWithHugeHeaps(argv);
  } else {
    mallopt(M_ARENA_MAX, 1);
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
