// TempFolder: mkdtemp under the system's temporary folder, removed recursively.
#include "tests/support/temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace pendrel::test {

TempFolder::TempFolder() {
  std::string pattern =
      std::filesystem::canonical(std::filesystem::temp_directory_path()).string() + "/pendrel-test-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Tests may have locked the folder itself; removal needs it open again.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::write(std::string_view name, std::string_view content, unsigned mode) const {
  const std::string file = *this / name;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
  if (chmod(file.c_str(), mode) != 0) throw std::runtime_error("chmod failed: " + file);
  return file;
}

}  // namespace pendrel::test
