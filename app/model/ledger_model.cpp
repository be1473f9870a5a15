// The model's published state, its busy wrapper, and the loading and display of the selected period's snapshot.
#include "app/model/ledger_model.h"

#include <QCoreApplication>
#include <QPointer>

#include <utility>

#include "app/model/core/ledger.h"
#include "app/model/core/ledger_snapshots.h"
#include "app/model/core/snapshot.h"
#include "app/model/model_tasks.h"
#include "app/recorder/core/codex_threads.h"
#include "app/runner/app_notifications.h"
#include "app/runner/ledger_runner.h"

namespace pendrel {

using ModelTasks::deliver;
using ModelTasks::offload;

// One run of loadSelectedPeriod: what it was asked for, and by whom.
struct LedgerModel::Load {
  std::uint64_t id = 0;
  Period period;
  QPointer<const QObject> caller;
  bool hasCaller = false;
  bool useCache = false;
  double deferChangedLedgerFor = 0;
  Done done;
  // What the cache was asked, once it answered.
  std::optional<LedgerSnapshots::Request> request;
};

namespace {

// Builds run on the runner's pools: a window's on the interactive one, warming on the background one.
LedgerSnapshots::Launch poolLaunch() {
  return [](LedgerSnapshots::Priority priority, std::function<void()> work) {
    Ledger::threads(priority == LedgerSnapshots::Priority::utility ? Ledger::Pool::background
                                                                   : Ledger::Pool::interactive)
        .start(std::move(work));
  };
}

std::optional<std::string> runInProcess(const std::vector<std::string>& arguments) {
  return Ledger::runCommand(arguments, std::nullopt, std::nullopt);
}

// Each project as name, U+0001 and client, in order: the recorder's tracking
// configuration depends on exactly these.
std::vector<std::string> projectKeys(const Snapshot& snapshot) {
  std::vector<std::string> keys;
  keys.reserve(snapshot.projects.size());
  for (const Project& project : snapshot.projects) keys.push_back(project.name + '\x01' + project.client.value_or(""));
  return keys;
}

// The titled Codex chats of activities with a project, as (title, project).
std::vector<std::pair<std::string, std::string>> codexThreads(const Snapshot& snapshot) {
  std::vector<std::pair<std::string, std::string>> threads;
  for (const Activity& activity : snapshot.activity) {
    if (activity.provider != "codex" || !activity.project || !activity.sessions) continue;
    for (const AgentChat& chat : *activity.sessions) {
      if (chat.title) threads.emplace_back(*chat.title, *activity.project);
    }
  }
  return threads;
}

}  // namespace

LedgerModel::LedgerModel(QObject* parent)
    : LedgerModel(std::make_shared<LedgerSnapshots>(Values::databasePath(), LedgerSnapshots::defaultCacheRoot(),
                                                    runInProcess, poolLaunch()),
                  parent) {}

LedgerModel::LedgerModel(std::shared_ptr<LedgerSnapshots> snapshots, QObject* parent)
    : LedgerModel(std::move(snapshots), Ledger::run, ProviderUsageStore::ofLedger(), parent) {}

LedgerModel::LedgerModel(std::shared_ptr<LedgerSnapshots> snapshots, Runner runner,
                         std::shared_ptr<ProviderUsageStore> usage, QObject* parent)
    : QObject(parent),
      clock(Values::nowMillis),
      snapshots_(std::move(snapshots)),
      runner_(std::move(runner)),
      usage_(std::move(usage)) {}

void LedgerModel::command(std::vector<std::string> arguments, std::optional<std::string> secretInput,
                          std::function<void(const Ledger::Outcome&)> done) {
  runner_(std::move(arguments), std::nullopt, std::move(secretInput), this, std::move(done),
          Ledger::Pool::interactive);
}

LedgerModel::~LedgerModel() {
  // Look-ups and builds this model handed to the pools read process-wide
  // state (zones, the ledger library); they end before the model does, so
  // none can outlive the process's static objects.
  Ledger::waitForAll();
}

bool LedgerModel::showingSelectedPeriod() const {
  return snapshot_ && period_.range(snapshot_->timezone).matches(*snapshot_);
}

void LedgerModel::perform(std::string status, Action action) {
  if (busy_) return;
  setBusy(std::move(status));
  setError(std::nullopt);
  setNotice(std::nullopt);
  action([this](std::exception_ptr error) {
    if (error) setError(Ledger::failureDescription(error));
    setBusy(std::nullopt);
  });
}

void LedgerModel::run(std::vector<std::string> arguments, std::function<void(const Ledger::Outcome&)> done) {
  command(std::move(arguments), std::nullopt, std::move(done));
}

void LedgerModel::update(Done done) {
  lastExplicitRefresh_ = Values::nowMillis();
  loadSelectedPeriod(false, 0, nullptr, std::move(done));
}

void LedgerModel::updateAfterFailure(std::exception_ptr failure, bool wrote, Done done) {
  if (!wrote) return done(failure);
  // The command's failure is what the user is told; a rebuild failing too adds nothing they can act on.
  update([failure, done = std::move(done)](std::exception_ptr) { done(failure); });
}

void LedgerModel::reload(std::function<void()> done) {
  if (busy_) {
    if (done) done();
    return;
  }
  setBusy("Loading usage\u2026");
  setError(std::nullopt);
  setNotice(std::nullopt);
  lastExplicitRefresh_ = Values::nowMillis();
  loadSelectedPeriod(false, 0, nullptr, [this, done = std::move(done)](std::exception_ptr error) {
    if (error) setError(Ledger::failureDescription(error));
    setBusy(std::nullopt);
    if (done) done();
  });
}

void LedgerModel::selectPeriod(bool automatically, const QObject* caller) {
  // The first snapshot comes from the start sequence, not from a choice.
  if (!snapshot_ || busy_) return;
  if (automatically && loadingPeriod_) return;
  loadSelectedPeriod(true, automatically ? 300 : 60, caller,
                     [this, automatically, watched = QPointer<const QObject>(caller),
                      hasCaller = caller != nullptr](std::exception_ptr error) {
                       if (!error || automatically || (hasCaller && !watched)) return;
                       setError(Ledger::failureDescription(error));
                     });
}

void LedgerModel::loadSelectedPeriod(bool useCache, double deferChangedLedgerFor, const QObject* caller, Done done) {
  auto load = std::make_shared<Load>(
      Load{++lastLoad_, period_, caller, caller != nullptr, useCache, deferChangedLedgerFor, std::move(done), std::nullopt});
  selectionLoad_ = load->id;
  setLoadingPeriod(true);
  const std::string zone = snapshot_ ? snapshot_->timezone : TimeZone::current().identifier();
  using Found = std::pair<LedgerSnapshots::Request, std::optional<LedgerSnapshots::Cached>>;
  offload(
      this,
      [snapshots = snapshots_, period = load->period, zone, useCache] {
        Found found{snapshots->request(period, zone), std::nullopt};
        if (useCache) found.second = snapshots->cached(found.first);
        return found;
      },
      [this, load](Found found) {
        const auto& [request, cached] = found;
        if (cached && cached->createdAt >= lastExplicitRefresh_) {
          if (!current(*load)) return finish(*load, nullptr);
          // A snapshot of the same days and zone is already on screen.
          if (!showingSelectedPeriod() || snapshot_->timezone != cached->snapshot->timezone) display(cached->snapshot);
          const std::int64_t now = Values::nowMillis();
          if (cached->madeToday(now) &&
              ((request.version && cached->version == *request.version) ||
               static_cast<double>(now - cached->createdAt) < load->deferChangedLedgerFor * 1000)) {
            return finish(*load, nullptr);
          }
        }
        if (!current(*load)) return finish(*load, nullptr);
        load->request = request;
        rebuild(load);
      });
}

void LedgerModel::rebuild(const std::shared_ptr<Load>& load) {
  snapshots_->rebuild(
      *load->request,
      [receiver = QPointer<const QObject>(this), model = this, load](const LedgerSnapshots::Outcome& outcome) {
        deliver(receiver, [model, load, outcome] {
          if (outcome.error) return model->finish(*load, outcome.error);
          // A superseded load's snapshot stays in the cache only.
          if (model->current(*load)) model->display(outcome.snapshot);
          model->finish(*load, nullptr);
        });
      },
      LedgerSnapshots::Priority::userInitiated, !load->useCache, lastExplicitRefresh_);
}

bool LedgerModel::current(const Load& load) const {
  return selectionLoad_ == load.id && period_ == load.period && !(load.hasCaller && !load.caller);
}

void LedgerModel::finish(const Load& load, std::exception_ptr error) {
  if (selectionLoad_ == load.id) {
    selectionLoad_ = 0;
    setLoadingPeriod(false);
  }
  if (load.done) load.done(std::move(error));
}

void LedgerModel::display(std::shared_ptr<const Snapshot> snapshot) {
  if (updateProjectColors) updateProjectColors(*snapshot);
  const bool projectsChanged = snapshot_ && projectKeys(*snapshot_) != projectKeys(*snapshot);
  snapshot_ = std::move(snapshot);
  emit snapshotChanged();
  AppNotifications& notifications = AppNotifications::instance();
  if (projectsChanged) emit notifications.projectsChanged();
  emit notifications.codexThreadsChanged(CodexThreads::projects(codexThreads(*snapshot_)));
  setRevision(revision_ + 1);
}

void LedgerModel::setPeriod(Period value) {
  period_ = std::move(value);
  emit periodChanged();
}
void LedgerModel::setBusy(std::optional<std::string> value) {
  busy_ = std::move(value);
  emit busyChanged();
}
void LedgerModel::setError(std::optional<std::string> value) {
  error_ = std::move(value);
  emit errorChanged();
}
void LedgerModel::setNotice(std::optional<std::string> value) {
  notice_ = std::move(value);
  emit noticeChanged();
}
void LedgerModel::setSourceMessage(std::optional<std::string> value) {
  sourceMessage_ = std::move(value);
  emit sourceMessageChanged();
}
void LedgerModel::setOpenRouterConnected(bool value) {
  openRouterConnected_ = value;
  emit openRouterConnectedChanged();
}
void LedgerModel::setOpenRouterMessage(std::optional<std::string> value) {
  openRouterMessage_ = std::move(value);
  emit openRouterMessageChanged();
}
void LedgerModel::setProviderUsageMessages(ProviderMessages value) {
  providerUsageMessages_ = std::move(value);
  emit providerUsageMessagesChanged();
}
void LedgerModel::setTogglConnected(bool value) {
  togglConnected_ = value;
  emit togglConnectedChanged();
}
void LedgerModel::setTogglKeychainMessage(std::optional<std::string> value) {
  togglKeychainMessage_ = std::move(value);
  emit togglKeychainMessageChanged();
}
void LedgerModel::setTogglProjects(std::optional<std::vector<TogglProject>> value) {
  togglProjects_ = std::move(value);
  emit togglProjectsChanged();
}
void LedgerModel::setGitHubStatus(std::optional<GitHubStatus> value) {
  gitHubStatus_ = value;
  emit gitHubStatusChanged();
}
void LedgerModel::setGitHubLogin(std::optional<std::string> value) {
  gitHubLogin_ = std::move(value);
  emit gitHubLoginChanged();
}
void LedgerModel::setRevision(long long value) {
  revision_ = value;
  emit revisionChanged();
}
void LedgerModel::setLoadingPeriod(bool value) {
  loadingPeriod_ = value;
  emit loadingPeriodChanged();
}

}  // namespace pendrel
