// LedgerSnapshots: each period's snapshot at hand from memory or its slot file, and one shared build per slot.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/period.h"
#include "app/model/core/snapshot.h"

namespace pendrel {

// The cache of one ledger. Slot files live under
// <cache root>/com.velmorrow.pendrel/Snapshots-v1/<sha256 of the resolved ledger path>/<slot>.json,
// written only for this ledger and read only when they were built from this
// very ledger file (device and inode). Every operation may be called from any
// thread: one mutex guards the state and is never held while a build runs.
class LedgerSnapshots {
 public:
  // Identity and change stamp of one file, as stat reports them.
  struct FileVersion {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    // Nanoseconds since 1970, so a stored stamp equals a fresh one exactly.
    std::int64_t modified = 0;

    // The stamp of the file at the path; nothing when stat fails.
    static std::optional<FileVersion> of(const std::string& path);
    friend bool operator==(const FileVersion&, const FileVersion&) = default;
  };

  // The state of a ledger on disk: its file and its write-ahead log, if any.
  struct Version {
    FileVersion database;
    std::optional<FileVersion> wal;

    // The ledger's stamps; nothing when the ledger file has none.
    static std::optional<Version> of(const std::string& database);
    // The same file (device and inode), changed or not; a copy put in its
    // place is another ledger.
    bool isSameLedger(const Version& other) const;
    friend bool operator==(const Version&, const Version&) = default;
  };

  // A question put to the cache: the period, its days now, and the ledger's state now.
  struct Request {
    Period period;
    LedgerRange range;
    std::optional<Version> version;
  };

  // A snapshot handed out, with the start of the build that made it
  // (Unix milliseconds) and the ledger state that build was asked for.
  struct Cached {
    std::shared_ptr<const Snapshot> snapshot;
    std::int64_t createdAt = 0;
    Version version;

    // Whether it was built on the day of `now`, both days taken in the
    // snapshot's own zone; false for a zone the database does not know.
    bool madeToday(std::int64_t now = Values::nowMillis()) const;
  };

  // The record of a slot file: the snapshot command's bytes as printed.
  struct File {
    std::int64_t createdAt = 0;
    Version version;
    std::string data;

    // The file's text: the JSON object {"createdAt", "version", "data"}.
    std::string text() const;
    // The record of a file's text; nothing unless every key is there with its type.
    static std::optional<File> parse(std::string_view text);
  };

  // What a build gave its callers: the snapshot, or the error it ended with.
  struct Outcome {
    std::shared_ptr<const Snapshot> snapshot;
    std::exception_ptr error;

    // The snapshot; rethrows the error unchanged.
    const std::shared_ptr<const Snapshot>& get() const;
  };
  using Done = std::function<void(const Outcome&)>;

  // Interactive builds are what a window waits for; utility builds warm presets.
  enum class Priority { userInitiated, utility };
  // Runs a grammar argument vector and returns what it printed; nothing when
  // the vector named no command. Errors are thrown.
  using Runner = std::function<std::optional<std::string>(const std::vector<std::string>&)>;
  // Runs a build's work off the calling thread, at the priority.
  using Launch = std::function<void(Priority, std::function<void()>)>;

  // The cache of the ledger at `database` (resolved against the current
  // folder); without a cache root it keeps snapshots in memory only.
  // Nothing is made on disk here.
  LedgerSnapshots(std::string_view database, std::optional<std::string> cacheRoot, Runner runner, Launch launch);

  // $XDG_CACHE_HOME, else ~/.cache; nothing without a home folder.
  static std::optional<std::string> defaultCacheRoot();
  // The folder of a ledger's slot files under the root.
  static std::string ledgerFolder(const std::string& cacheRoot, const std::string& database);

  const std::string& database() const { return shared_->database; }
  // The ledger folder; nothing without a cache root.
  const std::optional<std::string>& directory() const { return shared_->directory; }

  // The period's days in the ledger's zone (the given one when the ledger
  // cannot be read within 0.1 s) and the ledger's stamps, taken now.
  Request request(const Period& period, std::string_view timezone) const;
  // The slot's snapshot of the request's days from this ledger file, from
  // memory, else from the slot file; nothing without a ledger version.
  std::optional<Cached> cached(const Request& request);
  // Builds the request's snapshot, or joins the slot's running build when it
  // has the same days, started at or after `earliestBuild` (Unix
  // milliseconds) and, after an edit, was asked for the same ledger state.
  // `done` gets the outcome on the build's thread; every joined caller gets
  // the same one. Only the slot's newest build stores its result.
  void rebuild(const Request& request, Done done, Priority priority = Priority::userInitiated, bool afterEdit = false,
               std::int64_t earliestBuild = std::numeric_limits<std::int64_t>::min());

 private:
  struct Pending;
  struct Build {
    std::uint64_t id = 0;
    std::int64_t startedAt = 0;
    Request request;
    std::shared_ptr<Pending> pending;
  };
  // Shared with running builds, which may outlive the cache object.
  struct Shared {
    std::string database;
    std::optional<std::string> directory;
    Runner runner;
    std::mutex mutex;
    std::map<std::string, Cached> memory;
    std::map<std::string, Build> builds;
    std::uint64_t lastBuild = 0;
  };

  // The slot file's snapshot for the request, when it passes every check; a
  // file that fails one is left as it is.
  static std::optional<Cached> load(const Shared& shared, const std::string& slot, const Request& request);
  // Replaces the slot file; a file-system failure leaves the old one and is not reported.
  static void store(const Shared& shared, const std::string& slot, const Cached& cached, std::string_view data);
  static void runBuild(const std::shared_ptr<Shared>& shared, const std::string& slot, const Build& build);

  std::shared_ptr<Shared> shared_;
  Launch launch_;
};

}  // namespace pendrel
