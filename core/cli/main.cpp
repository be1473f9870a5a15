// PendrelCLI: the command-line program over the ledger's operations.
#include <unistd.h>

#include <iostream>

#include "core/cli/entry.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  pendrel::PendrelCLI::Environment environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text(*entry);
    const auto equals = text.find('=');
    if (equals != std::string_view::npos) {
      environment.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
    }
  }
  const int status = pendrel::PendrelCLI::main(arguments, environment, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
