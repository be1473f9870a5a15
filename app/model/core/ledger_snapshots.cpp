// The snapshot cache: requests, memory and file look-ups, and builds joined, replaced and stored by owner.
#include "app/model/core/ledger_snapshots.h"

#include <utility>

#include "app/model/core/ledger.h"
#include "core/engine/ledger/settings.h"
#include "core/platform/folders.h"
#include "core/platform/free_memory.h"

namespace pendrel {

// The callers waiting for one build.
struct LedgerSnapshots::Pending {
  std::vector<Done> waiters;
};

const std::shared_ptr<const Snapshot>& LedgerSnapshots::Outcome::get() const {
  if (error) std::rethrow_exception(error);
  return snapshot;
}

LedgerSnapshots::LedgerSnapshots(std::string_view database, std::optional<std::string> cacheRoot, Runner runner,
                                 Launch launch)
    : shared_(std::make_shared<Shared>()), launch_(std::move(launch)) {
  shared_->database = Values::resolvedPath(database);
  if (cacheRoot) shared_->directory = ledgerFolder(*cacheRoot, shared_->database);
  shared_->runner = std::move(runner);
}

std::optional<std::string> LedgerSnapshots::defaultCacheRoot() {
  if (auto folder = environmentPath("XDG_CACHE_HOME")) return folder;
  const std::string home = homeFolder();
  if (home.empty()) return std::nullopt;
  return joinPath(home, ".cache");
}

LedgerSnapshots::Request LedgerSnapshots::request(const Period& period, std::string_view timezone) const {
  std::string zone(timezone);
  try {
    // A short wait: a ledger held by a writer must not hold up the caller.
    Database db = Database::readOnly(shared_->database, 0.1);
    zone = Store::timezoneName(db);
  } catch (const std::exception&) {
    // No ledger yet, a locked one or one without settings: the caller's zone stands in.
  }
  auto version = Version::of(shared_->database);
  const std::int64_t now = Values::nowMillis();
  return Request{period, period.range(zone, now), std::move(version)};
}

std::optional<LedgerSnapshots::Cached> LedgerSnapshots::cached(const Request& request) {
  if (!request.version) return std::nullopt;
  const std::string slot = request.period.cacheSlot();
  std::lock_guard lock(shared_->mutex);
  if (auto found = shared_->memory.find(slot); found != shared_->memory.end()) {
    const Cached& held = found->second;
    if (request.range.matches(*held.snapshot) && held.version.isSameLedger(*request.version)) return held;
  }
  if (!shared_->directory) return std::nullopt;
  auto loaded = load(*shared_, slot, request);
  if (loaded) shared_->memory[slot] = *loaded;
  return loaded;
}

void LedgerSnapshots::rebuild(const Request& request, Done done, Priority priority, bool afterEdit,
                              std::int64_t earliestBuild) {
  const std::string slot = request.period.cacheSlot();
  Build build;
  {
    std::lock_guard lock(shared_->mutex);
    if (auto running = shared_->builds.find(slot); running != shared_->builds.end()) {
      const Build& owner = running->second;
      if (owner.request.range == request.range && owner.startedAt >= earliestBuild &&
          (!afterEdit || owner.request.version == request.version)) {
        owner.pending->waiters.push_back(std::move(done));
        return;
      }
    }
    build = Build{++shared_->lastBuild, Values::nowMillis(), request, std::make_shared<Pending>()};
    build.pending->waiters.push_back(std::move(done));
    // A build it replaces runs on for its callers but no longer owns the slot.
    shared_->builds[slot] = build;
  }
  launch_(priority, [shared = shared_, slot, build] { runBuild(shared, slot, build); });
}

void LedgerSnapshots::runBuild(const std::shared_ptr<Shared>& shared, const std::string& slot, const Build& build) {
  Outcome outcome;
  std::optional<std::string> output;
  try {
    std::vector<std::string> arguments = {"--db", shared->database, "snapshot", "--with-human-time"};
    for (std::string& word : build.request.range.arguments()) arguments.push_back(std::move(word));
    output = shared->runner(arguments);
    if (!output) throw Ledger::CommandError("Quillfen couldn\u2019t build this snapshot.");
    outcome.snapshot = std::make_shared<const Snapshot>(Ledger::decodeSnapshot(*output));
  } catch (...) {
    outcome.error = std::current_exception();
  }
  std::vector<Done> waiters;
  {
    std::lock_guard lock(shared->mutex);
    auto registered = shared->builds.find(slot);
    const bool owner = registered != shared->builds.end() && registered->second.id == build.id;
    if (owner && !outcome.error && build.request.version && build.request.range.matches(*outcome.snapshot)) {
      Cached cached{outcome.snapshot, build.startedAt, *build.request.version};
      if (shared->directory) store(*shared, slot, cached, *output);
      shared->memory[slot] = std::move(cached);
    }
    if (owner) shared->builds.erase(registered);
    waiters = std::move(build.pending->waiters);
  }
  for (const Done& done : waiters) done(outcome);
  // A build of a busy period frees far more than its snapshot keeps, and
  // the pool thread's heap would hold on to it; its callers have their
  // answer by now.
  output.reset();
  FreeMemory::release();
}

}  // namespace pendrel
