// SystemKeyringModel: the ledger model over a scripted runner and a fake snapshot command, with the system's
// keyring: for the programs that give this process its keyring (or none) themselves.
#pragma once

#include <memory>
#include <string>

#include "app/model/core/ledger_snapshots.h"
#include "app/model/ledger_model.h"
#include "app/model/provider_usage_store.h"
#include "tests/app/model/core/snapshot_cache_support.h"
#include "tests/app/model/fake_ledger_runner.h"
#include "tests/support/temp_folder.h"

namespace pendrel::test {

struct SystemKeyringModel {
  TempFolder folder;
  FakeSnapshotCommand snapshotCommand{TimeZone::current().identifier()};
  BuildThreads threads;
  std::shared_ptr<LedgerSnapshots> snapshots = std::make_shared<LedgerSnapshots>(
      folder.write("ledger.sqlite3", "a ledger"), folder / "cache", snapshotCommand.runner(), threads.launch());
  // The start's import finds one agent folder; OpenRouter takes any key.
  FakeLedgerRunner runner = [] {
    FakeLedgerRunner answering;
    answering.answer({"sync"}, R"({"directories": {"codex": ["/home/ann/.codex"]}, "files_deferred": 0})");
    answering.answer({"openrouter-sync"}, "{}");
    return answering;
  }();
  LedgerModel model{snapshots, runner.runner(), ProviderUsageStore::ofLedger()};

  // Nothing runs: the start, an action or a load has ended.
  bool settled() const { return !model.busy() && !model.loadingPeriod(); }
};

}  // namespace pendrel::test
