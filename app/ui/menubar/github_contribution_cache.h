// GitHubContributionCache: the signed-in gh user's commit and pull-request counts per repository and range, kept current within the search budget.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/model/core/period.h"
#include "core/engine/external/contributions.h"
#include "app/ui/menubar/core/github_contribution_records.h"
#include "app/ui/menubar/core/github_contribution_store.h"
#include "app/ui/menubar/core/github_fetch_budget.h"

namespace pendrel {

// One cache for the whole application. Its state belongs to the GUI thread:
// every call is made there and every hand-back arrives there; gh runs and is
// waited for on other threads. Callers asking for the same key share one
// fetch, callers needing the user while gh's account file is unchanged share
// one look-up, and whatever arrives after the account changed is dropped.
class GitHubContributionCache : public QObject {
  Q_OBJECT

 public:
  using Key = GitHubContributions::Key;
  using Moment = GitHubContributions::Moment;
  using AuthSource = GitHubContributions::AuthSource;
  using Identity = GitHubContributions::Identity;
  // The wall clock, as seconds since 1970.
  using Clock = std::function<Moment()>;

  // Each count absent while it is not known.
  using Counts = GitHub::ContributionCounts;

  // The cache of the user's caches folder, made on first use.
  static GitHubContributionCache& shared();
  static Moment wallClock();

  // Loaded from counts.json under the root; in memory only without one.
  explicit GitHubContributionCache(const std::optional<std::string>& cacheRoot, Clock clock = wallClock,
                                   QObject* parent = nullptr);

  // What is known for the repository (lower-cased) and range for the user of
  // gh's account file as it is now; never fetches. Reads one stat of the
  // account file and the map, so it may run on every redraw.
  Counts counts(const std::string& repo, const LedgerRange& range) const;

  // Fetches what is missing or stale for the range, then the six preset
  // ranges, stopping at the first refusal or failure, at cancellation, or
  // when the account changes. `refreshedAtMillis` is the project's last
  // pull-request refresh. `done` runs on the GUI thread, unless the cache is
  // gone by then; `cancelled` is asked between ranges.
  void prepare(const std::string& repo, const LedgerRange& range, std::optional<double> refreshedAtMillis,
               std::function<bool()> cancelled, std::function<void()> done);

  const GitHubContributionStore& store() const { return store_; }
  const std::optional<Identity>& identity() const { return identity_; }

 signals:
  // The entries or the identity changed.
  void changed();

 private:
  struct Preparation;
  struct AuthorLookup {
    AuthSource source;
    std::vector<std::function<void(std::optional<Identity>)>> waiting;
  };

  void resolveIdentity(std::function<void(std::optional<Identity>)> then);
  void authorFound(const std::shared_ptr<AuthorLookup>& lookup, const std::optional<std::string>& author);
  void prepareNext(std::shared_ptr<Preparation> preparation);
  void refresh(const Key& key, const AuthSource& source, std::optional<double> refreshedAtMillis, bool prefetch,
               std::function<void(bool)> then);
  void fetched(const Key& key, const AuthSource& source, Moment startedAt,
               const std::optional<GitHub::ContributionCounts>& counts);

  Clock clock_;
  GitHubContributionStore store_;
  std::optional<Identity> identity_;
  // The look-up of the account file's latest state; earlier ones still answer their callers.
  std::shared_ptr<AuthorLookup> authorLookup_;
  // The callers waiting for each running fetch.
  std::unordered_map<Key, std::vector<std::function<void(bool)>>> lookups_;
  GitHubFetchBudget budget_;
};

}  // namespace pendrel
