// The contribution cache's look-ups, throttled fetches and prefetching, confined to the GUI thread.
#include "app/ui/menubar/github_contribution_cache.h"

#include <QCoreApplication>

#include <chrono>
#include <cmath>
#include <future>
#include <utility>

#include "app/model/model_tasks.h"
#include "app/ui/menubar/core/github_refresh_plan.h"
#include "core/engine/base/error.h"
#include "core/engine/ledger/github_names.h"
#include "core/platform/unicode.h"

namespace pendrel {

namespace {

// Waits for the core's gh task on a pool thread and hands its value to the
// GUI thread, unless the cache is gone by then.
template <class T, class Then>
void whenReady(const QObject* receiver, std::future<T> future, Then then) {
  auto shared = std::make_shared<std::future<T>>(std::move(future));
  ModelTasks::offload(receiver, [shared] { return shared->get(); }, std::move(then));
}

}  // namespace

struct GitHubContributionCache::Preparation {
  std::string repo;
  Identity identity;
  std::vector<LedgerRange> ranges;
  std::size_t next = 0;
  std::optional<double> refreshedAtMillis;
  std::function<bool()> cancelled;
  std::function<void()> done;
};

GitHubContributionCache& GitHubContributionCache::shared() {
  // Owned by the application object, so it goes before Qt does.
  static GitHubContributionCache* cache =
      new GitHubContributionCache(LedgerSnapshots::defaultCacheRoot(), wallClock, QCoreApplication::instance());
  return *cache;
}

GitHubContributionCache::Moment GitHubContributionCache::wallClock() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

GitHubContributionCache::GitHubContributionCache(const std::optional<std::string>& cacheRoot, Clock clock,
                                                 QObject* parent)
    : QObject(parent), clock_(std::move(clock)), store_(cacheRoot) {}

GitHubContributionCache::Counts GitHubContributionCache::counts(const std::string& repo,
                                                                const LedgerRange& range) const {
  if (!identity_ || identity_->source != AuthSource::current() || !identity_->author) return {};
  const auto* entry = store_.find(Key{unicode::lowercased(repo), *identity_->author, range});
  if (!entry) return {};
  Counts counts;
  if (entry->commits) counts.commits = entry->commits->value;
  if (entry->pullRequests) counts.pullRequests = entry->pullRequests->value;
  return counts;
}

void GitHubContributionCache::prepare(const std::string& repo, const LedgerRange& range,
                                      std::optional<double> refreshedAtMillis, std::function<bool()> cancelled,
                                      std::function<void()> done) {
  auto preparation = std::make_shared<Preparation>();
  try {
    preparation->repo = GitHub::repoName(repo);
  } catch (const EngineError&) {
    return done();
  }
  preparation->refreshedAtMillis = refreshedAtMillis;
  preparation->cancelled = std::move(cancelled);
  preparation->done = std::move(done);
  resolveIdentity([this, preparation, range](std::optional<Identity> identity) {
    if (!identity || !identity->author) return preparation->done();
    preparation->identity = std::move(*identity);
    preparation->ranges = GitHubRefreshPlan::ranges(range, std::llround(clock_() * 1000));
    prepareNext(preparation);
  });
}

void GitHubContributionCache::prepareNext(std::shared_ptr<Preparation> preparation) {
  if (preparation->next == preparation->ranges.size() || preparation->cancelled() ||
      AuthSource::current() != preparation->identity.source) {
    return preparation->done();
  }
  const std::size_t index = preparation->next++;
  const Key key{preparation->repo, *preparation->identity.author, preparation->ranges[index]};
  // Only the range the caller shows spends the direct budget.
  refresh(key, preparation->identity.source, preparation->refreshedAtMillis, index > 0,
          [this, preparation](bool ready) {
            if (!ready) return preparation->done();
            prepareNext(preparation);
          });
}

void GitHubContributionCache::resolveIdentity(std::function<void(std::optional<Identity>)> then) {
  const AuthSource current = AuthSource::current();
  if (identity_ && identity_->source == current) {
    // Without a user gh may be signed in any moment; a user rarely changes.
    const double keptFor = identity_->author ? 3600 : 60;
    if (clock_() - identity_->checkedAt < keptFor) return then(identity_);
  }
  if (authorLookup_ && authorLookup_->source == current) {
    authorLookup_->waiting.push_back(std::move(then));
    return;
  }
  auto lookup = std::make_shared<AuthorLookup>(AuthorLookup{current, {std::move(then)}});
  authorLookup_ = lookup;
  whenReady(this, GitHub::contributionAuthor(),
            [this, lookup](std::optional<std::string> author) { authorFound(lookup, author); });
}

void GitHubContributionCache::authorFound(const std::shared_ptr<AuthorLookup>& lookup,
                                          const std::optional<std::string>& author) {
  if (authorLookup_ == lookup) authorLookup_.reset();
  std::optional<Identity> identity;
  // A sign-in during the look-up may have been another user's.
  if (AuthSource::current() == lookup->source) {
    identity_ = Identity{lookup->source, author, clock_()};
    identity = identity_;
    emit changed();
  }
  for (const auto& waiting : lookup->waiting) waiting(identity);
}

void GitHubContributionCache::refresh(const Key& key, const AuthSource& source,
                                      std::optional<double> refreshedAtMillis, bool prefetch,
                                      std::function<void(bool)> then) {
  if (const auto running = lookups_.find(key); running != lookups_.end()) {
    running->second.push_back(std::move(then));
    return;
  }
  const Moment now = clock_();
  if (store_.isFresh(key, GitHubRefreshPlan::threshold(now, refreshedAtMillis))) return then(true);
  if (!budget_.admit(key, now, GitHubRefreshPlan::refreshed(refreshedAtMillis), prefetch)) return then(false);
  lookups_[key].push_back(std::move(then));
  whenReady(this,
            GitHub::contributionCounts(key.repo, key.author, key.range.start, key.range.endExclusive,
                                       key.range.timezone),
            [this, key, source, now](std::optional<GitHub::ContributionCounts> counts) {
              fetched(key, source, now, counts);
            });
}

void GitHubContributionCache::fetched(const Key& key, const AuthSource& source, Moment startedAt,
                                      const std::optional<GitHub::ContributionCounts>& counts) {
  // Counts of an account that is no longer signed in are not this user's.
  const bool stored =
      AuthSource::current() == source && counts && (counts->commits.has_value() || counts->pullRequests.has_value());
  if (stored) {
    store_.record(key, counts->commits, counts->pullRequests, startedAt);
    store_.persist(clock_());
  }
  const auto waiting = std::move(lookups_[key]);
  lookups_.erase(key);
  if (stored) emit changed();
  for (const auto& then : waiting) then(stored);
}

}  // namespace pendrel
