// Every test of a desktop test program ends with the ledger pools idle, so no
// pool task outlives the objects of its test or the program's statics at exit.
#include <gtest/gtest.h>

#include "app/runner/ledger_runner.h"

namespace {

class DrainLedgerPools : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { pendrel::Ledger::waitForAll(); }
};

const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new DrainLedgerPools);
  return true;
}();

}  // namespace
