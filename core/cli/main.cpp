// PendrelCLI: the command-line program over the ledger's operations.
#include <iostream>

#include "core/cli/entry.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return pendrel::PendrelCLI::main(arguments, pendrel::Values::processEnvironment(), std::cin, std::cout, std::cerr);
}
