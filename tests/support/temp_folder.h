// TempFolder: a fresh folder for one test, removed with its contents afterwards.
#pragma once

#include <string>
#include <string_view>

namespace pendrel::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's absolute path, free of symbolic links.
  const std::string& path() const { return path_; }
  // The path of an entry inside the folder.
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Writes a file inside the folder (creating missing parent folders) with the given mode.
  std::string write(std::string_view name, std::string_view content, unsigned mode = 0644) const;

 private:
  std::string path_;
};

}  // namespace pendrel::test
