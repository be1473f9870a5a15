// ScreenHome: a temporary home whose folders and ledger the programs a screen test starts use, for its lifetime.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel::test {

class ScreenHome : public TempFolder {
 public:
  // `demo` is the value of QUILLFEN_DEMO, or nothing for a real session. Unless `firstRun`, the user
  // settings say the welcome screen was seen, so that it never stands over a window a test drives.
  explicit ScreenHome(std::optional<std::string> demo = std::nullopt, bool firstRun = false)
      : variables_{{"HOME", path()},
                   {"XDG_CONFIG_HOME", *this / ".config"},
                   {"XDG_DATA_HOME", *this / "data"},
                   {"XDG_CACHE_HOME", *this / "cache"},
                   {"PENDREL_DB", *this / "ledger.sqlite3"},
                   {"QUILLFEN_DEMO", std::move(demo)}} {
    if (firstRun) return;
    std::filesystem::create_directories(*this / ".config/velmorrow");
    std::ofstream(*this / settingsFile) << "[General]\nhasSeenWelcome=true\n";
  }

  // The user settings file, below the home.
  static constexpr const char* settingsFile = ".config/velmorrow/Quillfen.conf";

 private:
  const ScopedVariable variables_[6];
};

}  // namespace pendrel::test
