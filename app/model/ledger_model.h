// LedgerModel: the application's one model of the ledger, as the windows observe it.
#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/integration_records.h"
#include "app/model/core/period.h"
#include "app/model/provider_usage_store.h"
#include "app/runner/ledger_runner.h"
#include "core/billing/provider_usage.h"

namespace pendrel {

// Only declared here: windows that include this header need not see the
// snapshot's records.
struct Snapshot;
struct Project;
class LedgerSnapshots;
class FocusRecorder;

// Every window observes the same model: each published value has a getter
// and a change signal, emitted on every assignment, also of an equal value.
// The windows set `period`, `error` and `notice` themselves; the model's own
// operations write the rest. The model lives on the GUI thread: every wait
// (a cache look-up, a build, an action) ends in a continuation there, and a
// load shows nothing once a newer load, another period or a caller that went
// away has taken over.
class LedgerModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(std::shared_ptr<const pendrel::Snapshot> snapshot READ snapshot NOTIFY snapshotChanged)
  Q_PROPERTY(pendrel::Period period READ period WRITE setPeriod NOTIFY periodChanged)
  Q_PROPERTY(std::optional<std::string> busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(std::optional<std::string> error READ error WRITE setError NOTIFY errorChanged)
  Q_PROPERTY(std::optional<std::string> notice READ notice WRITE setNotice NOTIFY noticeChanged)
  Q_PROPERTY(std::optional<std::string> sourceMessage READ sourceMessage NOTIFY sourceMessageChanged)
  Q_PROPERTY(bool openRouterConnected READ openRouterConnected NOTIFY openRouterConnectedChanged)
  Q_PROPERTY(std::optional<std::string> openRouterMessage READ openRouterMessage NOTIFY openRouterMessageChanged)
  Q_PROPERTY(std::map<pendrel::AIProvider, std::string> providerUsageMessages READ providerUsageMessages NOTIFY providerUsageMessagesChanged)
  Q_PROPERTY(bool togglConnected READ togglConnected NOTIFY togglConnectedChanged)
  Q_PROPERTY(std::optional<std::string> togglKeychainMessage READ togglKeychainMessage NOTIFY togglKeychainMessageChanged)
  Q_PROPERTY(std::optional<std::vector<pendrel::TogglProject>> togglProjects READ togglProjects NOTIFY togglProjectsChanged)
  Q_PROPERTY(std::optional<pendrel::GitHubStatus> gitHubStatus READ gitHubStatus NOTIFY gitHubStatusChanged)
  Q_PROPERTY(std::optional<std::string> gitHubLogin READ gitHubLogin NOTIFY gitHubLoginChanged)
  Q_PROPERTY(long long revision READ revision NOTIFY revisionChanged)
  Q_PROPERTY(bool loadingPeriod READ loadingPeriod NOTIFY loadingPeriodChanged)

 public:
  using ProviderMessages = std::map<AIProvider, std::string>;
  // Ends an asynchronous operation on the GUI thread, with its failure if it failed.
  using Done = std::function<void(std::exception_ptr)>;
  // An asynchronous action: it calls `done` once, on the GUI thread, when it ends.
  using Action = std::function<void(Done)>;
  // Runs a grammar command off the GUI thread, as Ledger::run does.
  using Runner = std::function<void(std::vector<std::string> arguments, std::optional<std::string> input,
                                    std::optional<std::string> secretInput, const QObject* receiver,
                                    std::function<void(const Ledger::Outcome&)> done, Ledger::Pool pool)>;

  // The model of the default ledger, with the snapshot cache under the user's cache folder.
  explicit LedgerModel(QObject* parent = nullptr);
  // The model over a given snapshot cache.
  explicit LedgerModel(std::shared_ptr<LedgerSnapshots> snapshots, QObject* parent = nullptr);
  // The model over a given snapshot cache, command runner and provider usage.
  LedgerModel(std::shared_ptr<LedgerSnapshots> snapshots, Runner runner, std::shared_ptr<ProviderUsageStore> usage,
              QObject* parent = nullptr);
  // Waits for the work it started on the runner's pools.
  ~LedgerModel() override;

  // The snapshot every view draws from; only a display sets it.
  const std::shared_ptr<const Snapshot>& snapshot() const { return snapshot_; }
  // The selected period: the windows set it, then call selectPeriod(false).
  const Period& period() const { return period_; }
  // The status text of the running operation; while there is one the windows disable their actions.
  const std::optional<std::string>& busy() const { return busy_; }
  const std::optional<std::string>& error() const { return error_; }
  const std::optional<std::string>& notice() const { return notice_; }
  const std::optional<std::string>& sourceMessage() const { return sourceMessage_; }
  bool openRouterConnected() const { return openRouterConnected_; }
  const std::optional<std::string>& openRouterMessage() const { return openRouterMessage_; }
  const ProviderMessages& providerUsageMessages() const { return providerUsageMessages_; }
  bool togglConnected() const { return togglConnected_; }
  const std::optional<std::string>& togglKeychainMessage() const { return togglKeychainMessage_; }
  const std::optional<std::vector<TogglProject>>& togglProjects() const { return togglProjects_; }
  const std::optional<GitHubStatus>& gitHubStatus() const { return gitHubStatus_; }
  const std::optional<std::string>& gitHubLogin() const { return gitHubLogin_; }
  // Counts the snapshots shown; the windows reload on each change.
  long long revision() const { return revision_; }
  // The load started last is still running.
  bool loadingPeriod() const { return loadingPeriod_; }

  void setPeriod(Period value);
  void setError(std::optional<std::string> value);
  void setNotice(std::optional<std::string> value);

  // Whether the shown snapshot covers the selected period's days now, in the snapshot's zone.
  bool showingSelectedPeriod() const;

  // Runs the action under the status text: clears the error and the notice
  // first, shows the action's failure as the error. While another action
  // runs the call does nothing at all.
  void perform(std::string status, Action action);
  // Runs a grammar command with the model's runner, off the GUI thread, as
  // the windows' edits do; `done` gets its outcome on the GUI thread unless
  // the model is gone by then.
  void run(std::vector<std::string> arguments, std::function<void(const Ledger::Outcome&)> done);
  // Rebuilds the selected period's snapshot after an edit, bypassing the
  // cache; a failure goes to `done`.
  void update(Done done);
  // Ends an edit whose command failed: when earlier commands of it went
  // through (`wrote`) the snapshot is rebuilt all the same, so the windows
  // show what the ledger now holds; `done` then gets the command's failure.
  void updateAfterFailure(std::exception_ptr failure, bool wrote, Done done);
  // The same under the busy text "Loading usage…", its failure shown as the
  // error. `done`, when given, is called on the GUI thread once the reload has
  // ended, or at once when another action runs and nothing is rebuilt.
  void reload(std::function<void()> done = {});
  // Loads the selected period, from the cache when it is fresh enough. A
  // user's choice shows its failure; an automatic pass stays silent and
  // never overlaps a running load. Once `caller` (when given) is destroyed
  // the load shows nothing more.
  void selectPeriod(bool automatically, const QObject* caller = nullptr);

  // Starts the model once, when a window first appears: initialises the
  // ledger, shows the selected period's cached snapshot or builds one, links
  // project folders to GitHub, imports agent history and usage, then warms
  // the preset periods. Does nothing once a snapshot is shown, or while
  // another operation (an earlier start too) runs; after a failure before
  // any snapshot, the next call runs it all again.
  void start();
  // Every `every` while `owner` lives, on a clock that counts through
  // suspend: re-selects the period automatically and warms the presets;
  // while no snapshot is shown (the start failed) a pass starts over instead.
  // The first pass comes one interval after the call.
  void maintainSnapshots(QObject* owner, std::chrono::milliseconds every = std::chrono::seconds(60));

  // The toolbar's refresh: the usage import, its failure shown as the error.
  void refresh();
  // Fetches every model price again and rebuilds the shown period.
  void refreshPrices();
  // Fetches the pull requests of shown projects with a repository that were
  // never refreshed, one after another; reloads once if any succeeded.
  // Reports nothing.
  void loadNewLinks();

  // Connects OpenRouter with the management key, or disconnects it without
  // one. The key reaches the core only as secret input and is kept in the
  // keyring only after the core accepted it.
  void setOpenRouterKey(std::optional<std::string> key);
  // Connects an AI provider with the credential, stored only together with
  // the usage it read, or disconnects it without one, forgetting its usage,
  // key routes and (but for OpenRouter) credential.
  void setProviderCredential(AIProvider provider, std::optional<std::string> credential);
  // Reads the provider's usage again with its stored credential; without one
  // it fails "Reconnect <provider> in Integrations.".
  void refreshProviderUsage(AIProvider provider);
  // Routes a key of the provider's synced account to the project, or
  // unroutes it without one; a key newly routed to a project of OpenRouter
  // has its activity read at once.
  void assignProviderKey(AIProvider provider, std::string keyID, std::optional<std::string> project,
                         std::optional<std::string> alias);
  // Connects Toggl Track with the API token, or disconnects it without one;
  // the token is kept only after the link and the project list succeeded.
  void setTogglKey(std::optional<std::string> token);
  void chooseTogglWorkspace(std::int64_t id);
  // Loads the account's Toggl projects; `loaded`, when given, runs once the
  // load has ended, whatever its outcome.
  void loadTogglProjects(std::function<void()> loaded = {});
  // Imports the Toggl project's time entries between the dates into the ledger project `into`.
  void importToggl(const TogglProject& project, std::string into, std::string start, std::string end);

  // Asks whether the GitHub client is installed and signed in; never shows
  // an error. Once `caller` (when given) is destroyed the answer changes nothing.
  void checkGitHub(const QObject* caller = nullptr);
  // Links the project to the repository and fetches its pull requests, or
  // unlinks it without one; the recorder then reads its configuration again.
  // Should that fail, the snapshot is rebuilt all the same: the link changed.
  void updateRepository(const Project& project, std::optional<std::string> repo, FocusRecorder& recorder);
  // Maps the folders to the project one after another under "Adding
  // folders…", stopping at the first failure (earlier folders stay mapped,
  // and the snapshot is rebuilt to show them); then links a repository found
  // in them (a failure is ignored), rebuilds the snapshot and notices what
  // was added. The pull requests of newly
  // linked projects are loaded afterwards, whatever became of it.
  void addFolders(const Project& project, std::vector<std::string> folders);
  // Unmaps the folder from the project, rebuilds the snapshot and notices "Folder removed".
  void removeFolder(const Project& project, std::string folder);

  // The clock warming reads (Unix milliseconds); tests set their own.
  std::function<std::int64_t()> clock;

  // Receives each snapshot about to be shown, so that project colours follow
  // its appearance list; empty until the colour choices are wired in.
  std::function<void(const Snapshot&)> updateProjectColors;

 signals:
  void snapshotChanged();
  void periodChanged();
  void busyChanged();
  void errorChanged();
  void noticeChanged();
  void sourceMessageChanged();
  void openRouterConnectedChanged();
  void openRouterMessageChanged();
  void providerUsageMessagesChanged();
  void togglConnectedChanged();
  void togglKeychainMessageChanged();
  void togglProjectsChanged();
  void gitHubStatusChanged();
  void gitHubLoginChanged();
  void revisionChanged();
  void loadingPeriodChanged();

 protected:
  void setBusy(std::optional<std::string> value);
  void setSourceMessage(std::optional<std::string> value);
  void setOpenRouterConnected(bool value);
  void setOpenRouterMessage(std::optional<std::string> value);
  void setProviderUsageMessages(ProviderMessages value);
  void setTogglConnected(bool value);
  void setTogglKeychainMessage(std::optional<std::string> value);
  void setTogglProjects(std::optional<std::vector<TogglProject>> value);
  void setGitHubStatus(std::optional<GitHubStatus> value);
  void setGitHubLogin(std::optional<std::string> value);
  void setRevision(long long value);
  void setLoadingPeriod(bool value);

  // Loads the selected period. With `useCache` a cached snapshot built since
  // the last explicit refresh is shown at once, and kept without a rebuild
  // when it is of today and the ledger is unchanged or the snapshot is
  // younger than `deferChangedLedgerFor` seconds.
  void loadSelectedPeriod(bool useCache, double deferChangedLedgerFor, const QObject* caller, Done done);
  // Shows the snapshot and tells the listeners.
  void display(std::shared_ptr<const Snapshot> snapshot);

 private:
  struct Load;
  // A list of Toggl projects, or the failure that kept it.
  using Projects = std::function<void(std::optional<std::vector<TogglProject>>, std::exception_ptr)>;
  // A secret, or the failure that kept it.
  using Secret = std::function<void(std::optional<std::string>, std::exception_ptr)>;

  // Runs a grammar command; `done` gets its outcome unless the model is gone.
  void command(std::vector<std::string> arguments, std::optional<std::string> secretInput,
               std::function<void(const Ledger::Outcome&)> done);

  // Imports agent history, assigns agent apps, refreshes stale prices,
  // imports OpenRouter and the other providers' usage and loads the period.
  void importUsage(bool useCache, Done done);
  // Imports the OpenRouter activity with the stored key; whether it did.
  void importOpenRouter(std::function<void(bool)> done);
  // Shows the OpenRouter key's state as read from the keyring, and imports its usage when there is a key.
  void useOpenRouterKey(std::optional<std::optional<std::string>> loaded, std::exception_ptr failure,
                        std::function<void(bool)> done);
  // Reads the usage of the providers from `next` on, one after another, each outcome in its message.
  void importOtherProviders(std::size_t next, std::function<void()> done);
  // Reads one provider's usage; never fails: the outcome lands in providerUsageMessages.
  void importProviderUsage(AIProvider provider, std::optional<std::string> credential, std::function<void()> done);
  void setProviderUsageMessage(AIProvider provider, std::optional<std::string> message);
  void refreshLinks(std::vector<std::string> names, std::size_t next, bool refreshed);
  // Maps folders[next] and the rest in order; the first failure ends it.
  // `done` also gets how many folders are mapped by then.
  void mapFolders(std::string project, std::vector<std::string> folders, std::size_t next,
                  std::function<void(std::exception_ptr, std::size_t)> done);

  void syncOpenRouter(const std::string& key, Done done);
  void fetchTogglProjects(const std::string& token, Projects done);
  // The session's Toggl token, else the keyring's.
  void togglKey(Secret done);

  // The steps of start() after the ledger is initialised.
  void startWithLedger(Done done);
  void startImports(Done done);
  // Builds the presets' snapshots in the background once per day and zone.
  void warmPeriods();
  void warmPreset(std::size_t next, std::string zone);
  // Whether the load still owns the shown state: the newest, for the same
  // period, and wanted by its caller.
  bool current(const Load& load) const;
  // Ends the load: frees the loading state when it is still the newest.
  void finish(const Load& load, std::exception_ptr error);
  // Builds the load's request and shows the result if the load still owns the shown state.
  void rebuild(const std::shared_ptr<Load>& load);

  std::shared_ptr<const Snapshot> snapshot_;
  Period period_;
  std::optional<std::string> busy_;
  std::optional<std::string> error_;
  std::optional<std::string> notice_;
  std::optional<std::string> sourceMessage_;
  bool openRouterConnected_ = false;
  std::optional<std::string> openRouterMessage_;
  ProviderMessages providerUsageMessages_;
  bool togglConnected_ = false;
  std::optional<std::string> togglKeychainMessage_;
  std::optional<std::vector<TogglProject>> togglProjects_;
  std::optional<GitHubStatus> gitHubStatus_;
  std::optional<std::string> gitHubLogin_;
  long long revision_ = 0;
  bool loadingPeriod_ = false;

  std::shared_ptr<LedgerSnapshots> snapshots_;
  // The newest load; 0 when none runs. A counter stands in for an identifier.
  std::uint64_t selectionLoad_ = 0;
  std::uint64_t lastLoad_ = 0;
  // When reload() or update() last began (Unix milliseconds): cached snapshots made earlier are not shown.
  std::int64_t lastExplicitRefresh_ = std::numeric_limits<std::int64_t>::min();
  Runner runner_;
  std::shared_ptr<ProviderUsageStore> usage_;
  // The zone and day of the last warming, and whether one runs.
  std::optional<std::string> lastWarmDay_;
  bool warming_ = false;
  // The Toggl token read or connected in this run; never published or written anywhere.
  std::optional<std::string> togglSessionKey_;
};

}  // namespace pendrel
