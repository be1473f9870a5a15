// LedgerModel: the application's one model of the ledger, as the windows observe it.
#pragma once

#include <QObject>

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
#include "core/billing/provider_usage.h"

namespace pendrel {

// Only declared here: windows that include this header need not see the
// snapshot's records.
struct Snapshot;
class LedgerSnapshots;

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

  // The model of the default ledger, with the snapshot cache under the user's cache folder.
  explicit LedgerModel(QObject* parent = nullptr);
  // The model over a given snapshot cache.
  explicit LedgerModel(std::shared_ptr<LedgerSnapshots> snapshots, QObject* parent = nullptr);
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
  // Rebuilds the selected period's snapshot after an edit, bypassing the
  // cache; a failure goes to `done`.
  void update(Done done);
  // The same under the busy text "Loading usage…", its failure shown as the error.
  void reload();
  // Loads the selected period, from the cache when it is fresh enough. A
  // user's choice shows its failure; an automatic pass stays silent and
  // never overlaps a running load. Once `caller` (when given) is destroyed
  // the load shows nothing more.
  void selectPeriod(bool automatically, const QObject* caller = nullptr);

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
};

}  // namespace pendrel
