// ProjectGitHubActivity: the project page's row of the user's commits and pull requests in the shown range.
#pragma once

#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/model/core/period.h"

namespace pendrel {

class CompactLabel;
class Dashboard;
class GitHubContributionCache;

// Shows what the cache knows and nothing else: an empty row while no count
// is known, never an error. While shown it asks the cache to prepare its
// range at once and then every minute of a clock that counts through sleep.
class ProjectGitHubActivity : public QWidget {
  Q_OBJECT

 public:
  // What the row's task works for; a change restarts it at once.
  struct Query {
    std::string repo;
    LedgerRange range;
    // The project's last pull-request refresh, milliseconds since 1970.
    std::optional<double> refreshedAt;

    friend bool operator==(const Query&, const Query&) = default;
  };
  // Starts a wait that calls `wake` when it ends; deleting what it returns ends the wait first.
  using Sleep = std::function<std::unique_ptr<QObject>(std::function<void()> wake)>;

  static constexpr std::chrono::seconds interval{60};
  // A wait on the boot clock (BootClockTimer).
  static Sleep bootClockSleep(std::chrono::milliseconds duration = interval);

  ProjectGitHubActivity(Query query, GitHubContributionCache& cache, Sleep sleep = bootClockSleep(),
                        QWidget* parent = nullptr);
  ~ProjectGitHubActivity() override;

  const Query& query() const { return query_; }
  void setQuery(Query query);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void redraw();
  void startTask();
  void cancelTask();
  void prepare(int generation);

  Query query_;
  GitHubContributionCache& cache_;
  Sleep sleep_;
  CompactLabel* commits_;
  CompactLabel* pullRequests_;
  // Bumped on every cancellation: a hand-back of an older task is dropped.
  int generation_ = 0;
  bool running_ = false;
  std::unique_ptr<QObject> sleeping_;
};

// The project page's row for a linked repository and the shown range (first
// day, exclusive end day and zone), over the application's one cache.
QWidget* projectGitHubActivity(Dashboard& dashboard, const std::string& repo, const std::string& start,
                               const std::string& endExclusive, const std::string& timezone,
                               std::optional<double> refreshedAt);

}  // namespace pendrel
