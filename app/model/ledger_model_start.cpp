// The model's start sequence, the maintenance loop and the daily warming of the preset periods.
#include <QTimer>

#include <utility>

#include "app/model/core/command_arguments.h"
#include "app/model/core/ledger.h"
#include "app/model/core/ledger_snapshots.h"
#include "app/model/core/snapshot.h"
#include "app/model/core/snapshot_warming.h"
#include "app/model/ledger_model.h"
#include "app/model/model_tasks.h"
#include "app/platform/boot_clock_timer.h"
#include "app/platform/integration_keychain.h"
#include "app/platform/keyring_calls.h"

namespace pendrel {

using ModelTasks::offload;

void LedgerModel::start() {
  if (snapshot_ || busy_) return;
  setBusy("Loading usage\u2026");
  setError(std::nullopt);
  setNotice(std::nullopt);
  const std::string zone = TimeZone::current().identifier();
  command(CommandArguments({"init"}).option("--default-timezone", zone).vector(), std::nullopt,
          [this](const Ledger::Outcome& initialised) {
            auto finish = [this](std::exception_ptr error) {
              if (error) setError(Ledger::failureDescription(error));
              setBusy(std::nullopt);
              warmPeriods();
            };
            if (initialised.error) return finish(initialised.error);
            startWithLedger(finish);
          });
}

void LedgerModel::startWithLedger(Done done) {
  // The cached snapshot goes up before anything slower runs, however old it is.
  offload(
      this,
      [snapshots = snapshots_, period = period_, zone = TimeZone::current().identifier()] {
        return snapshots->cached(snapshots->request(period, zone));
      },
      [this, done](std::optional<LedgerSnapshots::Cached> cached) {
        if (cached) display(cached->snapshot);
        // Linking folders to repositories may fail for want of git; nothing depends on it.
        command({"github", "autolink"}, std::nullopt, [this, done](const Ledger::Outcome&) {
          if (snapshot_) return startImports(done);
          loadSelectedPeriod(false, 0, nullptr, [this, done](std::exception_ptr error) {
            if (error) return done(error);
            startImports(done);
          });
        });
      });
}

void LedgerModel::startImports(Done done) {
  auto imports = [this, done](bool togglConnected) {
    setTogglConnected(togglConnected);
    setBusy("Importing local agent history\u2026");
    importUsage(true, [this, done](std::exception_ptr error) {
      if (error) return done(error);
      QTimer::singleShot(0, this, [this] { loadNewLinks(); });
      done(nullptr);
    });
  };
  if (snapshot_ && snapshot_->togglAccount) return imports(true);
  // A keyring that has not answered in time holds nothing: the imports go on, and its answer shows when it comes.
  ModelTasks::whenFinishedWithin<bool>(
      IntegrationKeychain(IntegrationKeychain::Kind::toggl).hasSavedItem(), this, KeyringCalls::wait(),
      [imports](std::optional<bool> found, std::exception_ptr) { imports(found.value_or(false)); },
      [this](std::optional<bool> found, std::exception_ptr) { setTogglConnected(found.value_or(false)); });
}

void LedgerModel::maintainSnapshots(QObject* owner, std::chrono::milliseconds every) {
  // The timer goes with its owner, and the loop with it.
  auto* timer = new BootClockTimer(every, owner);
  connect(timer, &BootClockTimer::timeout, this, [this, owner] {
    // Without a snapshot the start failed (a reload has nothing to refresh): it starts over instead, so a
    // ledger that was locked or unreadable shows its data once it can.
    if (!snapshot_) return start();
    selectPeriod(true, owner);
    warmPeriods();
  });
}

void LedgerModel::warmPeriods() {
  if (busy_ || warming_ || !snapshot_) return;
  const std::string zone = snapshot_->timezone;
  const auto key = SnapshotWarming::key(zone, clock());
  if (!key || key == lastWarmDay_) return;
  // Set before anything is built: a day's warming is tried once, even when its builds fail.
  lastWarmDay_ = key;
  warming_ = true;
  warmPreset(0, zone);
}

void LedgerModel::warmPreset(std::size_t next, std::string zone) {
  if (next == Period::presets().size()) {
    warming_ = false;
    return;
  }
  offload(
      this,
      [snapshots = snapshots_, period = Period::presets()[next], zone, now = clock()] {
        LedgerSnapshots::Request request = snapshots->request(period, zone);
        const auto cached = snapshots->cached(request);
        return std::make_pair(std::move(request), cached && cached->madeToday(now));
      },
      [this, next, zone](std::pair<LedgerSnapshots::Request, bool> found) {
        if (found.second) return warmPreset(next + 1, zone);
        // The build lands in the cache only; its failure waits for the preset's next choice.
        snapshots_->rebuild(
            found.first,
            [receiver = QPointer<const QObject>(this), model = this, next, zone](const LedgerSnapshots::Outcome&) {
              ModelTasks::deliver(receiver, [model, next, zone] { model->warmPreset(next + 1, zone); });
            },
            LedgerSnapshots::Priority::utility, false);
      },
      Ledger::Pool::background);
}

}  // namespace pendrel
