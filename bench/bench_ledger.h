// BenchLedger: a ledger made from a seed script in a folder removed with it.
#pragma once

#include <string>

#include "core/engine/ledger/schema.h"
#include "tests/support/temp_folder.h"

namespace pendrel::bench {

class BenchLedger {
 public:
  explicit BenchLedger(const std::string& seed) { Schema::open(path_).script(seed); }
  const std::string& path() const { return path_; }

 private:
  test::TempFolder folder_;
  std::string path_ = folder_ / "ledger.sqlite3";
};

}  // namespace pendrel::bench
