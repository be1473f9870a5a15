// ScreenHome: a temporary home whose folders and ledger the programs a screen test starts use, for its lifetime.
#pragma once

#include <optional>
#include <string>

#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel::test {

class ScreenHome : public TempFolder {
 public:
  // `demo` is the value of QUILLFEN_DEMO, or nothing for a real session.
  explicit ScreenHome(std::optional<std::string> demo = std::nullopt)
      : variables_{{"HOME", path()},
                   {"XDG_CONFIG_HOME", *this / ".config"},
                   {"XDG_DATA_HOME", *this / "data"},
                   {"XDG_CACHE_HOME", *this / "cache"},
                   {"PENDREL_DB", *this / "ledger.sqlite3"},
                   {"QUILLFEN_DEMO", std::move(demo)}} {}

 private:
  const ScopedVariable variables_[6];
};

}  // namespace pendrel::test
