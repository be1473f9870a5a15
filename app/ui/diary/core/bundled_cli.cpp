// The command-line tool found the way the browser host is: beside the program's own executable.
#include "app/ui/diary/core/bundled_cli.h"

#include <filesystem>
#include <system_error>

#include "core/platform/process.h"

namespace pendrel::BundledCLI {

std::string besideRunningProgram() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (self.parent_path() / "PendrelCLI").string();
}

std::optional<std::string> executable(const std::string& path) {
  if (path.empty() || !Process::isExecutableFile(path)) return std::nullopt;
  return path;
}

}  // namespace pendrel::BundledCLI
