// The command-line tool that ships beside the running program.
#pragma once

#include <optional>
#include <string>

namespace pendrel::BundledCLI {

// "PendrelCLI" in the running program's own folder, whether or not it is there.
std::string besideRunningProgram();
// The path when it names an executable file, else nothing.
std::optional<std::string> executable(const std::string& path);

}  // namespace pendrel::BundledCLI
