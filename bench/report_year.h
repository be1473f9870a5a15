// ReportYear: the billing year of bench/make_year.py --reports, written once per benchmark program.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/engine/ledger/schema.h"
#include "core/engine/operation.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel {

// 2025-01-01T00:00:00Z, the end of the generated year.
constexpr const char* yearEnd = "1735689600000";

// The generated year, written once into a folder removed at exit; a ledger
// the script filled with --reports before may be named in
// PENDREL_REPORT_LEDGER instead, to time one input again and again.
class ReportYear {
 public:
  ReportYear() {
    if (const char* given = std::getenv("PENDREL_REPORT_LEDGER"); given && *given) {
      path_ = given;
      return;
    }
    Schema::open(path_);
    const auto made =
        test::runProgram({"python3", std::string(PENDREL_SOURCE_DIR) + "/bench/make_year.py", path_, "--reports"});
    if (made.status != 0) {
      std::fprintf(stderr, "make_year.py --reports failed: %s\n", made.err.c_str());
      std::abort();
    }
  }
  OperationContext context() const { return {path_, OperationContext::Actor::cli, std::nullopt}; }
  const std::string& path() const { return path_; }

 private:
  test::TempFolder folder_;
  std::string path_ = folder_ / "year.sqlite3";
};

inline const ReportYear& year() {
  static const ReportYear instance;
  return instance;
}

}  // namespace pendrel
