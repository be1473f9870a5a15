// Sync: the per-file reading step, applying outcomes in the apply order, and the ledger writes of an import.
#include "core/agents/sync.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <cerrno>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "core/agents/agent_folders.h"
#include "core/agents/apply_order.h"
#include "core/agents/claude_reader.h"
#include "core/agents/codex_reader.h"
#include "core/agents/file_handover.h"
#include "core/agents/harness_sources.h"
#include "core/agents/log_files.h"
#include "core/agents/log_records.h"
#include "core/agents/opencode_reader.h"
#include "core/agents/read_budget.h"
#include "core/agents/spill_database.h"
#include "core/agents/staged_items.h"
#include "core/agents/sync_batches.h"
#include "core/agents/sync_store.h"
#include "core/agents/stored_signatures.h"
#include "core/agents/sync_paths.h"
#include "core/agents/task_group.h"
#include "core/engine/base/error.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/settings.h"
#include "core/platform/cores.h"
#include "core/platform/large_pages.h"
#include "core/platform/ordered_pool.h"

namespace pendrel::Sync {
namespace {

// At most this many failure messages are kept; later failures are only counted.
constexpr std::size_t maxSourceErrors = 20;
// The transcript bytes the workers may be ahead of the writer: enough that
// files run beside each other while long files of two sources are read at
// once, few enough that waiting outcomes stay small.
constexpr std::uint64_t readAheadBytes = std::uint64_t{1} << 30;
// The writer applies a file about this many times faster than a worker reads
// it, so a long file starts that many times its size ahead of the writer.
constexpr std::uint64_t readLead = 4;
// A compressed transcript counts at this many times its size: zstd shrinks
// these JSON lines about fivefold.
constexpr std::uint64_t compressedRatio = 5;
// The files one task of the check takes: enough to outweigh taking a task.
constexpr std::size_t checkRun = 256;
// The least files that make another checking thread worth its start (each
// thread brings its own stack and allocation arena, fresh pages to fault in).
constexpr std::size_t checkThreadFiles = 2048;

// The least cores on which the readers leave the writer one of its own.
// The writer is the import's longest path; beside a reader on every core it
// waits for its turn while they read far ahead. Reading a transcript costs
// about twice what storing its rows costs the writer, and the first files
// come in a burst of reading: on fewer cores, one reader less makes the
// writer wait for files instead (as measured on 4 and 6).
constexpr unsigned writerCoreFrom = 8;

unsigned readerThreads(unsigned cores) { return cores >= writerCoreFrom ? cores - 1 : cores; }

std::string lastComponent(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The message a failure of reading a file leaves, if any. Every failure defers
// the file: one damaged transcript must not stop the others.
std::optional<std::string> failureMessage(const std::string& name, const std::string& path) {
  try {
    throw;
  } catch (const std::exception& error) {
    if (isMissingOrDenied(error)) return std::nullopt;
    if (const auto* unreadable = dynamic_cast<const UnreadableSource*>(&error)) {
      return name + ": " + unreadable->description();
    }
    if (auto full = AgentLogs::spillFolderFull(error, path)) return name + ": " + *full;
    if (dynamic_cast<const EngineError*>(&error) || dynamic_cast<const SQLiteError*>(&error)) {
      return name + ": " + error.what();
    }
    const std::string type = dynamic_cast<const Log::FileError*>(&error) ? "FileError" : "Error";
    return name + ": " + lastComponent(path) + ": " + type + ": " + error.what();
  }
}

// The reader's entry ids start with the source's name and a colon.
FileSource transcriptSource(const std::string& name, std::vector<std::string> directories,
                            void (*reader)(Log::Records&, const std::string&, const ItemSink&),
                            const JSONFilter& keys) {
  return FileSource{name,
                    std::move(directories),
                    [reader, &keys](const std::string& path, ImportStats& stats, const ItemSink& sink) {
                      auto records = Log::records(path, stats, &keys);
                      reader(records, Log::transcriptID(path), sink);
                    },
                    {},
                    false,
                    Log::recordReadSize,
                    name + ":"};
}

double nowSeconds() { return static_cast<double>(Values::nowMillis()) / 1000; }

}  // namespace

const std::vector<std::string>& providers() {
  static const std::vector<std::string> ids = {"codex", "claude", "opencode", "amp", "droid", "codebuff", "cline",
                                               "hermes", "pi", "openclaw", "goose", "kilo", "kimi", "qwen",
                                               "copilot", "gemini", "antigravity", "grok", "zcode", "dsh"};
  return ids;
}

std::vector<FileSource> fileSources(const std::optional<std::string>& codex, const std::optional<std::string>& claude) {
  auto roots = AgentLogs::roots(codex, claude);
  std::vector<FileSource> sources = {
      transcriptSource("codex", std::move(roots["codex"]), AgentLogs::codexEntriesTo, AgentLogs::codexKeys()),
      transcriptSource("claude", std::move(roots["claude"]), AgentLogs::claudeEntriesTo, AgentLogs::claudeKeys())};
  for (FileSource& source : Harnesses::fileSources()) sources.push_back(std::move(source));
  return sources;
}

FileOutcome checkFile(const FileSource& source, const std::string& path, const FileCheck& check) {
  FileOutcome outcome;
  try {
    Log::FileStatus own;
    Log::FileStatus status;
    try {
      own = check.folders->ownStatus(path);
      status = own.link ? Log::status(path) : own;
    } catch (const Log::FileError& error) {
      // As the window test, which comes first, reports any failure.
      throw Log::FileError(Log::FileError::Kind::noSuchFile, path, error.error());
    }
    outcome.key = check.folders->resolved(path, own, source.name + ":");
    if (status.modified() < check.windowStart) {
      outcome.status = FileOutcome::Status::outsideWindow;
      return outcome;
    }
    outcome.signature = source.signature(path, status);
    outcome.cost = static_cast<std::uint64_t>(std::max<std::int64_t>(status.size, 1));
    if (path.ends_with(".zst") || path.ends_with(".zstd")) outcome.cost *= compressedRatio;
    // What this import applied for the key comes before what was stored.
    std::optional<std::string_view> before;
    if (check.applied != nullptr) {
      if (const auto found = check.applied->find(outcome.key); found != check.applied->end()) before = found->second;
    }
    if (!before && check.stored != nullptr) before = check.stored->find(outcome.key);
    outcome.status = before == outcome.signature ? FileOutcome::Status::unchanged : FileOutcome::Status::toRead;
  } catch (const std::exception&) {
    outcome.status = FileOutcome::Status::deferred;
    outcome.error = failureMessage(source.name, path);
  }
  return outcome;
}

void readChecked(const FileSource& source, const std::string& path, FileOutcome& outcome,
                 const std::atomic<bool>* stop, const Spill* spill) {
  try {
    ImportStats stats;
    stats.stop = stop;
    // The file's large lines and documents share the process's memory budget.
    const ReadBudget::Scope budget(source.lineReadSize);
    if (spill != nullptr && source.read.streams()) {
      source.read(path, stats,
                  ItemSink(
                      [&](ImportItem&& item) {
                        outcome.items.push_back(std::move(item));
                        if (outcome.items.size() < spill->bound) return;
                        spill->give(std::exchange(outcome.items, {}));
                        outcome.items.reserve(spill->bound);
                      },
                      [&](std::size_t count) {
                        outcome.items.reserve(outcome.items.size() + std::min(count, spill->bound));
                      }));
    } else {
      outcome.items = source.read(path, stats);
    }
    outcome.ignoredLines = stats.ignoredLines;
    for (const std::string& warning : stats.sourceErrors) outcome.warnings.push_back(source.name + ": " + warning);
    // A file that changed while it was read is left whole for the next import.
    outcome.status = source.signature(path) == outcome.signature ? FileOutcome::Status::read
                                                                 : FileOutcome::Status::deferred;
    if (outcome.status == FileOutcome::Status::deferred) {
      outcome.items.clear();
      outcome.warnings.clear();
    }
  } catch (const std::exception&) {
    outcome.status = FileOutcome::Status::deferred;
    outcome.items.clear();
    outcome.ignoredLines = 0;
    outcome.error = failureMessage(source.name, path);
  }
}

FileOutcome readFile(const FileSource& source, const std::string& path, const FileCheck& check) {
  FileOutcome outcome = checkFile(source, path, check);
  if (outcome.status == FileOutcome::Status::toRead) readChecked(source, path, outcome, nullptr);
  return outcome;
}

namespace {

struct Job {
  const FileSource* source;
  std::string path;
};

std::size_t keyHash(std::string_view key) { return std::hash<std::string_view>()(key); }

// A checked file as the writer will need it. Most of a sync's files are
// unchanged or outside the window: those keep only their status and key
// hash, so ten thousand of them take a few pages, not a few megabytes.
struct Checked {
  FileOutcome::Status status = FileOutcome::Status::deferred;
  std::size_t keyHash = 0;
  // The whole outcome of any other file.
  std::unique_ptr<FileOutcome> outcome;

  Checked() = default;
  explicit Checked(FileOutcome checked) : status(checked.status), keyHash(Sync::keyHash(checked.key)) {
    if (status != FileOutcome::Status::unchanged && status != FileOutcome::Status::outsideWindow) {
      outcome = std::make_unique<FileOutcome>(std::move(checked));
    }
  }
};

// The version of the last full import, when the setting holds a whole number.
std::optional<int> storedVersion(Database& db) {
  const std::string stored = Store::setting(db, "importer_version", "1");
  try {
    std::size_t used = 0;
    const int version = std::stoi(stored, &used);
    if (used == stored.size()) return version;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

StoredSignatures storedSignatures(Database& db) {
  StoredSignatures signatures;
  db.forEachInPlace("SELECT path, signature FROM sources", {}, [&](const SQLCursor& row) {
    const auto path = row.text(0);
    const auto signature = row.text(1);
    if (path && signature) signatures.add(*path, *signature);
  });
  return signatures;
}

// Readers build the items on other cores, long before the writer reaches
// them: without loading them ahead, the writer waits on memory for each item
// and again for its row. Two items ahead the item, one ahead its row.
void prefetchAhead(const std::vector<ImportItem>& items, std::size_t at) {
  if (at + 2 < items.size()) {
    const auto* item = reinterpret_cast<const char*>(&items[at + 2]);
    __builtin_prefetch(item);
    __builtin_prefetch(item + sizeof(ImportItem) - 1);
  }
  if (at + 1 >= items.size()) return;
  if (const auto* entry = std::get_if<ImportItem::Entry>(&items[at + 1].value)) entry->row.prefetch();
}

bool hasEntry(const std::vector<ImportItem>& items) {
  return std::any_of(items.begin(), items.end(),
                     [](const ImportItem& item) { return std::holds_alternative<ImportItem::Entry>(item.value); });
}

// The calling thread's side of an import: the files' outcomes applied in
// the apply order. The entries of the files read go through one statement,
// which takes file after file as it runs while the batch has room for them.
// A long file, whose items come in batches while it is still read, waits
// off the ledger until its read ends, then goes into a batch it opens.
class Writer {
 public:
  using Clock = Batches::Clock;

  Writer(ImportStats& stats, Batches& batches, std::vector<Job>& jobs, std::vector<Checked>& checked,
         const std::vector<std::size_t>& order, Handover& handover, Clock::duration* waited)
      : stats_(stats),
        batches_(batches),
        jobs_(jobs),
        checked_(checked),
        order_(order),
        handover_(handover),
        waited_(waited) {}

  Signatures& applied() { return applied_; }
  // What writing one row has taken so far; zero before any file was stored.
  Clock::duration rowTime() const { return writeTime_; }

  // Applies every file's outcome: those being read come from the pool (and
  // the handover), the others are decided again through `check` when an
  // applied file had their key.
  void applyAll(OrderedPool<bool>& pool, const FileCheck& check) {
    pool_ = &pool;
    check_ = &check;
    for (;;) {
      if (!holding_) takeNext(batches_.deadline());
      if (!holding_) {
        if (at_ == order_.size()) {
          if (owed_) settle(std::nullopt);
          for (auto& [listed, message] : errors_) stats_.sourceErrors.push_back(std::move(message));
          return;
        }
        batches_.endIfDue();
        continue;
      }
      if (streamed_) {
        storeStreamed();
      } else {
        // A file's rows go in one batch with its signature: end the open one
        // first when they would take it past its span.
        batches_.endIfDue(coming());
        Database& db = startStoring();
        store_->store([this] { return nextItem(); });
        recordSources(db);
        spent_ += storingTime();
      }
      batches_.endIfDue();
    }
  }

 private:
  // The open batch, its statement ready and the clock of storingTime() started.
  Database& startStoring() {
    Database& db = batches_.open();
    if (!store_) store_.emplace(db);
    storing_ = Clock::now();
    waitedBeforeStoring_ = waitedForReads_;
    return db;
  }

  // The running statement's time so far, less its waits for files being read.
  Clock::duration storingTime() const {
    return Clock::now() - storing_ - (waitedForReads_ - waitedBeforeStoring_);
  }

  // What storing the file held is likely to take: its rows and its signature.
  Clock::duration coming() const { return writeTime_ * static_cast<std::int64_t>(fileItems_ + 1); }

  // A long file's items come in batches while it is still read, which may
  // take minutes. Holding the ledger meanwhile would make every other writer
  // wait that long, and storing part of it would let readers see half a
  // file: its items are staged off the ledger instead (the open batch ends
  // first), and a file read whole and unchanged is then stored in one batch
  // with its signature. Any other leaves nothing, a staging failure included.
  void storeStreamed() {
    batches_.endOpen();
    StagedItems staged;
    std::optional<std::string> failure;
    while (const ImportItem* item = nextItem()) {
      if (failure) continue;
      try {
        staged.add(*item);
      } catch (const SQLiteError&) {
        failure = failureMessage(jobs_[listed_].source->name, jobs_[listed_].path);
      }
    }
    FileOutcome& outcome = *current_;
    if (failure && outcome.status == FileOutcome::Status::read) {
      outcome.status = FileOutcome::Status::deferred;
      outcome.error = std::move(failure);
    }
    if (outcome.status != FileOutcome::Status::read) {
      countUnread(outcome, listed_);
      drop();
      return;
    }
    Database& db = startStoring();
    store_->store([&] { return staged.next(); });
    finish();
    recordSources(db);
    spent_ += storingTime();
  }

  void recordSources(Database& db) {
    for (const auto& [key, signature] : finished_) {
      db.execute("INSERT OR REPLACE INTO sources VALUES (?, ?)", {key, signature});
    }
    finished_.clear();
  }

  // The next item to store, taking the next batch or file once one is done;
  // nothing once no file is left, none is ready before the batch is due, the
  // next would take the batch past its span (it waits for the next), or the
  // next or the one stored is a long file (each has a statement of its own).
  const ImportItem* nextItem() {
    while (holding_) {
      if (item_ < batch_.size()) {
        prefetchAhead(batch_, item_);
        return &batch_[item_++];
      }
      // A long file's outcome comes after its last batch; no batch is open
      // while it is staged, so the wait has no deadline.
      if (!current_) {
        takeBatch();
        continue;
      }
      if (streamed_) return nullptr;
      finish();
      takeNext(batches_.deadline());
      if (holding_ && (streamed_ || batches_.due(coming()))) return nullptr;
    }
    return nullptr;
  }

  // The stored file's statistics, its key as applied, and its signature for
  // after the statement.
  void finish() {
    FileOutcome& outcome = *current_;
    if (fileEntries_) batches_.wroteEntry();
    ++stats_.filesRead;
    for (std::string& warning : outcome.warnings) keepError(listed_, std::move(warning));
    stats_.eventsProcessed += static_cast<std::int64_t>(fileItems_);
    written_ += static_cast<std::int64_t>(fileItems_ + 1);
    writeTime_ = (spent_ + storingTime()) / written_;
    applied_[outcome.key] = outcome.signature;
    appliedHashes_.insert(keyHash(outcome.key));
    finished_.emplace_back(std::move(outcome.key), std::move(outcome.signature));
    drop();
  }

  // Holds no file any more.
  void drop() {
    holding_ = false;
    streamed_ = false;
    current_.reset();
    batch_.clear();
    item_ = 0;
    fileItems_ = 0;
    fileEntries_ = false;
  }

  void countBatch() {
    item_ = 0;
    fileItems_ += batch_.size();
    fileEntries_ = fileEntries_ || hasEntry(batch_);
  }

  // Waits for the next batch of the file being read, taken into batch_, or
  // for its outcome; finds none when neither came by `until`.
  Handover::Found awaitRead(std::optional<Clock::time_point> until, std::optional<FileOutcome>& outcome) {
    const auto asked = Clock::now();
    // The pool's result of the file before, taken when the file was stored:
    // its job has long returned.
    if (owed_) settle(std::nullopt);
    const Handover::Found found = handover_.take(reading_, batch_, outcome, until);
    if (found == Handover::Found::ended) {
      ++reading_;
      owed_ = true;
      // A read that failed outside the reader fails here; another's result is
      // most likely there already, or is taken later.
      settle(outcome ? std::optional(Clock::now()) : std::nullopt);
    }
    const auto waited = Clock::now() - asked;
    waitedForReads_ += waited;
    if (waited_ != nullptr) *waited_ += waited;
    return found;
  }

  // Takes the pool's result of the file whose outcome came last, letting the
  // pool start further reads; waits for it at most until `until`.
  void settle(std::optional<Clock::time_point> until) {
    if (pool_->next(until)) owed_ = false;
  }

  // The next batch of the long file held, or its outcome with its last items.
  void takeBatch() {
    std::optional<FileOutcome> outcome;
    awaitRead(std::nullopt, outcome);
    if (outcome) {
      stats_.ignoredLines += outcome->ignoredLines;
      batch_ = std::move(outcome->items);
      current_ = std::move(outcome);
    }
    countBatch();
  }

  // Takes the next file to store, counting every file before it that has
  // nothing to store; holds none once none is left or when the file being
  // read has nothing ready by `until`.
  void takeNext(std::optional<Clock::time_point> until) {
    while (at_ < order_.size()) {
      const std::size_t listed = order_[at_];
      // A worker reads the checked outcome of a file it reads, before it
      // hands over anything: that one is left alone here until then.
      Checked& check = checked_[listed];
      FileOutcome outcome;
      bool decideAgain = false;
      if (check.status == FileOutcome::Status::toRead) {
        std::optional<FileOutcome> read;
        const Handover::Found found = awaitRead(until, read);
        if (found == Handover::Found::none) return;
        if (found == Handover::Found::batch) {
          check = {};
          ++at_;
          hold(listed);
          streamed_ = true;
          return;
        }
        outcome = std::move(*read);
      } else if (check.outcome) {
        outcome = std::move(*check.outcome);
      } else {
        // Kept without its key: one whose key hash an applied key has is
        // decided again, which gives the same either way.
        outcome.status = check.status;
        decideAgain = appliedHashes_.contains(check.keyHash);
      }
      check = {};
      // A file whose key an earlier file holds is decided now that that one is applied.
      if (decideAgain || outcome.status == FileOutcome::Status::pending || applied_.contains(outcome.key)) {
        outcome = readFile(*jobs_[listed].source, jobs_[listed].path, *check_);
      }
      ++at_;
      stats_.ignoredLines += outcome.ignoredLines;
      if (outcome.status != FileOutcome::Status::read) {
        countUnread(outcome, listed);
        continue;
      }
      batch_ = std::move(outcome.items);
      current_ = std::move(outcome);
      hold(listed);
      return;
    }
  }

  // Holds the file at listing place `listed`, with batch_ its first items.
  void hold(std::size_t listed) {
    holding_ = true;
    listed_ = listed;
    countBatch();
  }

  void countUnread(FileOutcome& outcome, std::size_t listed) {
    switch (outcome.status) {
      case FileOutcome::Status::outsideWindow: ++stats_.filesOutsideWindow; break;
      case FileOutcome::Status::unchanged: ++stats_.filesUnchanged; break;
      case FileOutcome::Status::toRead:
      case FileOutcome::Status::pending:
      case FileOutcome::Status::deferred:
        ++stats_.filesDeferred;
        if (outcome.error) keepError(listed, std::move(*outcome.error));
        break;
      case FileOutcome::Status::read: break;
    }
  }

  // The messages kept are those of the first files in listing order, in that
  // order, whatever the order the files are applied in.
  void keepError(std::size_t listed, std::string message) {
    const auto later = std::upper_bound(errors_.begin(), errors_.end(), listed,
                                        [](std::size_t at, const auto& kept) { return at < kept.first; });
    if (later == errors_.end() && errors_.size() == maxSourceErrors) return;
    errors_.emplace(later, listed, std::move(message));
    if (errors_.size() > maxSourceErrors) errors_.pop_back();
  }

  ImportStats& stats_;
  Batches& batches_;
  std::vector<Job>& jobs_;
  std::vector<Checked>& checked_;
  const std::vector<std::size_t>& order_;
  Handover& handover_;
  Clock::duration* waited_;
  OrderedPool<bool>* pool_ = nullptr;
  // Whether the pool's result of the last file read is still to be taken.
  bool owed_ = false;
  const FileCheck* check_ = nullptr;
  // The next place in the apply order, and the pool's job of the next file read.
  std::size_t at_ = 0;
  std::size_t reading_ = 0;
  // The file held: its listing place, whether its items came in batches
  // while it was read, its outcome (for such a file, once its read ended),
  // the batch of items being stored with the next one, and all its items
  // and whether one is an entry so far.
  bool holding_ = false;
  std::size_t listed_ = 0;
  bool streamed_ = false;
  std::optional<FileOutcome> current_;
  std::vector<ImportItem> batch_;
  std::size_t item_ = 0;
  std::size_t fileItems_ = 0;
  bool fileEntries_ = false;
  Signatures applied_;
  std::unordered_set<std::size_t> appliedHashes_;
  // Failure messages by the listing place of their file.
  std::vector<std::pair<std::size_t, std::string>> errors_;
  // The files the running statement has taken whole: their keys and signatures.
  std::vector<std::pair<std::string, std::string>> finished_;
  // Prepared at the first file read.
  std::optional<ItemStore> store_;
  // Rows written so far (a signature counts as one), the time they took, and so the time one takes.
  std::int64_t written_ = 0;
  Clock::duration spent_{};
  Clock::duration writeTime_{};
  // When the running statement started: its time so far counts with spent_.
  Clock::time_point storing_;
  // All the waits for files being read, and their sum when the running
  // statement started: a wait inside it is no part of writing a row, and
  // counted as such it would end batches long before their span.
  Clock::duration waitedForReads_{};
  Clock::duration waitedBeforeStoring_{};
};

JSON importAll(Database& db, const Options& options, const std::vector<FileSource>& sources, double windowStart) {
  ImportStats stats;
  const auto version = storedVersion(db);
  const bool upgrade = options.provider == "all" && (!version || *version < importerVersion) && !options.recentDays;
  // The check runs before anything is written, on every core.
  const unsigned checkers = options.workers > 0 ? options.workers : Cores::usable();
  const unsigned readers = options.workers > 0 ? options.workers : readerThreads(checkers);

  // The stored signatures load on a thread while this one lists the sources:
  // listing makes many small allocations, which cost least on this thread
  // (another thread's allocation arena grows a page at a time).
  std::vector<const FileSource*> chosen;
  for (const FileSource& source : sources) {
    if (options.provider == "all" || options.provider == source.name) chosen.push_back(&source);
  }
  std::vector<std::vector<std::string>> existing(chosen.size());
  std::vector<std::vector<std::string>> listed(chosen.size());
  StoredSignatures stored;
  {
    TaskGroup loading(options.rescan || upgrade ? 0 : 1, 1,
                      [&](std::size_t, unsigned) { stored = storedSignatures(db); });
    for (std::size_t at = 0; at < chosen.size(); ++at) {
      for (const std::string& folder : chosen[at]->directories) {
        if (Log::exists(folder)) existing[at].push_back(folder);
      }
      listed[at] = chosen[at]->list();
    }
    loading.wait();
  }
  std::size_t listedCount = 0;
  for (const auto& paths : listed) listedCount += paths.size();
  std::vector<Job> jobs;
  jobs.reserve(listedCount);
  std::vector<ListedRun> runs;
  for (std::size_t at = 0; at < chosen.size(); ++at) {
    stats.setDirectories(chosen[at]->name, std::move(existing[at]));
    runs.push_back({jobs.size(), {}, chosen[at]->idPrefix});
    for (std::string& path : listed[at]) jobs.push_back({chosen[at], std::move(path)});
  }

  Batches batches(db, options.batchSpan);
  // A status call is a system call: runs of files are checked on threads,
  // each remembering its own folders, and only files that must be read go
  // on to the pool.
  std::vector<Checked> checked(jobs.size());
  {
    const unsigned threads = threadsFor(jobs.size(), checkers, checkThreadFiles);
    std::vector<ResolvedFolders> folders(threads);
    TaskGroup checking((jobs.size() + checkRun - 1) / checkRun, threads, [&](std::size_t run, unsigned thread) {
      const FileCheck check{windowStart, &stored, nullptr, &folders[thread]};
      const std::size_t end = std::min(jobs.size(), (run + 1) * checkRun);
      for (std::size_t at = run * checkRun; at < end; ++at) {
        checked[at] = Checked(checkFile(*jobs[at].source, jobs[at].path, check));
      }
    });
    checking.wait();
  }
  for (std::size_t run = 0; run < runs.size(); ++run) {
    const std::size_t end = run + 1 < runs.size() ? runs[run + 1].first : jobs.size();
    for (std::size_t at = runs[run].first; at < end; ++at) {
      runs[run].costs.push_back(checked[at].status == FileOutcome::Status::toRead ? checked[at].outcome->cost : 0);
    }
  }
  const std::vector<std::size_t> order = applyOrder(runs);
  std::vector<std::size_t> toRead;
  std::vector<std::uint64_t> costs;
  std::unordered_set<std::string> keysToRead;
  for (const std::size_t at : order) {
    if (checked[at].status != FileOutcome::Status::toRead) continue;
    FileOutcome& outcome = *checked[at].outcome;
    // A second file of a key is decided once the first is applied.
    if (!keysToRead.insert(outcome.key).second) {
      outcome.status = checked[at].status = FileOutcome::Status::pending;
    } else {
      toRead.push_back(at);
      costs.push_back(outcome.cost);
    }
  }
  // Huge heaps pay for a large read only: a restart here, before anything is
  // read or written, spares an unchanged re-sync the second start.
  LargePages::restartToFill(std::accumulate(costs.begin(), costs.end(), std::uint64_t{0}));
  Handover handover;
  Writer writer(stats, batches, jobs, checked, order, handover, options.writerWaited);
  ResolvedFolders folders;
  {
    // A job's outcome goes through the handover; its result only tells the pool it is done.
    using Pool = OrderedPool<bool>;
    Pool pool(
        toRead.size(), readers, readAheadBytes,
        [&](std::size_t index, const Pool::Running& running) {
          // Whatever way the read ends, the writer waiting on this file learns it.
          struct Ending {
            Handover& handover;
            std::size_t index;
            std::optional<FileOutcome> outcome;
            ~Ending() { handover.end(index, std::move(outcome)); }
          } ending{handover, index, std::nullopt};
          // A reader waits only for the writer to come to its file or to take
          // its batch. The writer takes files in order and the earliest one it
          // has not finished always has a worker (a waiting reader lends its
          // place), so that file's reader is never kept waiting: no deadlock.
          const Spill spill{options.streamBatch, [&](std::vector<ImportItem>&& batch) {
                              handover.give(index, std::move(batch), [&](const std::function<void()>& wait) {
                                running.lendWhile(wait);
                              });
                            }};
          const std::size_t at = toRead[index];
          FileOutcome outcome = *checked[at].outcome;
          readChecked(*jobs[at].source, jobs[at].path, outcome, &running.stop(), &spill);
          ending.outcome = std::move(outcome);
          return true;
        },
        std::move(costs), readLead);
    // Before the pool joins its workers: a reader waiting to hand a batch over then stops.
    const HandoverClosing closing(handover);
    const FileCheck writerCheck{windowStart, &stored, &writer.applied(), &folders};
    writer.applyAll(pool, writerCheck);
  }
  if (options.provider == "all" || options.provider == "opencode") {
    AgentLogs::syncOpenCode(batches, stats, options.opencode, static_cast<std::int64_t>(windowStart * 1000));
  }
  batches.finish(upgrade, writer.rowTime());
  return stats.json();
}

}  // namespace

JSON run(Database& db, const Options& options, const std::vector<FileSource>& sources) {
  if (options.recentDays && *options.recentDays < 1) throw EngineError::invalid("Recent days must be positive");
  const double windowStart =
      options.recentDays ? nowSeconds() - static_cast<double>(*options.recentDays) * 86400 : 0;
  if (db.inTransaction()) return importAll(db, options, sources, windowStart);
  return db.endingTransaction([&] { return importAll(db, options, sources, windowStart); });
}

void store(Database& db, const std::vector<ImportItem>& items) {
  auto at = items.begin();
  ItemStore(db).store([&]() -> const ImportItem* { return at == items.end() ? nullptr : &*at++; });
}

void rememberLimits(Database& db, const std::string& provider, const JSON& limits) {
  const std::string key = provider + "_rate_limits";
  JSON stored = JSON::object();
  try {
    stored = JSON::parse(Store::setting(db, key, "{}"));
  } catch (const EngineError&) {
  }
  const double observed = limits["observed_at"].doubleValue().value_or(0);
  const double previous = stored["observed_at"].doubleValue().value_or(0);
  if (previous <= observed) Store::setSetting(db, key, limits.pythonText(std::nullopt, true));
}

void dropReplicas(Database& db) {
  // Most replicas share their key with no other row, which the key indexes
  // alone tell: only the rest read their rows and those of their originals.
  db.execute(
      "DELETE FROM entries WHERE rowid IN (SELECT replica.rowid FROM entries AS replica WHERE replica.replica = 1 "
      "AND replica.dedupe_key IS NOT NULL AND (SELECT count(*) FROM entries AS shared WHERE shared.dedupe_key = "
      "replica.dedupe_key) > 1 AND EXISTS (SELECT 1 FROM entries AS original WHERE original.dedupe_key = "
      "replica.dedupe_key AND original.provider = replica.provider AND original.replica = 0 AND original.id <> "
      "replica.id))");
}

std::int64_t replicaRows(Database& db) {
  return db.first("SELECT count(*) FROM entries WHERE replica = 1 AND dedupe_key IS NOT NULL")
      ->values.at(0)
      .intValue()
      .value_or(0);
}

bool isMissingOrDenied(const std::exception& error) {
  if (const auto* file = dynamic_cast<const Log::FileError*>(&error)) {
    return file->kind() != Log::FileError::Kind::otherReadFailure;
  }
  if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
    const int code = system->code().value();
    return system->code().category() == std::generic_category() && (code == EPERM || code == ENOENT || code == EACCES);
  }
  return false;
}

}  // namespace pendrel::Sync
