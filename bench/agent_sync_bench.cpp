// The agent import over a generated history (bench/gen_agent_history.py): a
// full sync into an empty ledger on all cores and on one, what SQLite alone
// takes to store its rows, a sync over an unchanged tree of 10,000 files in
// process and as PendrelCLI, and the single-thread rate of each transcript
// reader.
//
// PENDREL_AGENT_HISTORY names the folder the trees live in (made at start
// when missing; default $TMPDIR/pendrel-agent-history), PENDREL_AGENT_HISTORY_MB
// the size of the full tree (default 3000). Take medians of repeated runs:
//   agent_sync_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include "core/agents/claude_reader.h"
#include "core/agents/codex_reader.h"
#include "core/agents/log_files.h"
#include "core/agents/log_reading.h"
#include "core/agents/log_records.h"
#include "core/agents/sync.h"
#include "core/agents/sync_batches.h"
#include "core/engine/ledger/schema.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string environment(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

const std::string& historyFolder() {
  static const std::string folder = environment(
      "PENDREL_AGENT_HISTORY", environment("TMPDIR", "/tmp") + "/pendrel-agent-history");
  return folder;
}

// Makes the tree unless it is there already with the same seed and size.
std::string tree(const std::string& name, const std::vector<std::string>& size) {
  const std::string folder = historyFolder() + "/" + name;
  std::vector<std::string> argv = {"python3", std::string(PENDREL_SOURCE_DIR) + "/bench/gen_agent_history.py", folder};
  argv.insert(argv.end(), size.begin(), size.end());
  const auto run = test::runProgram(argv);
  if (run.status != 0) {
    std::fprintf(stderr, "gen_agent_history.py failed: %s\n", run.err.c_str());
    std::exit(1);
  }
  return folder;
}

const std::string& fullTree() {
  static const std::string folder = tree("full", {"--size-mb", environment("PENDREL_AGENT_HISTORY_MB", "3000")});
  return folder;
}

const std::string& smallTree() {
  static const std::string folder = tree("small", {"--files", "10000"});
  return folder;
}

// The decoded bytes of every transcript below the folder, as the readers see them.
std::uint64_t decodedBytes(const std::string& folder) {
  std::uint64_t total = 0;
  std::vector<char> chunk(Log::chunkSize);
  for (const std::string& path : Log::transcriptFiles({folder})) {
    const auto source = Log::open(path);
    while (const std::size_t count = source->read(chunk.data(), chunk.size())) total += count;
  }
  return total;
}

double cpuSeconds() {
  double total = 0;
  for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage usage{};
    getrusage(who, &usage);
    total += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
             static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }
  return total;
}

// The calling thread's CPU time: in a sync, the writer's.
double threadCPUSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// Another writer of the ledger, as the recorder would be: it takes the write
// lock over and over and notes the longest it had to wait for it.
class LockWatcher {
 public:
  explicit LockWatcher(const std::string& ledger)
      : thread_([this, ledger] {
          Database db(ledger, 600);
          while (!stop_) {
            const auto asked = Clock::now();
            db.script("BEGIN IMMEDIATE");
            const auto waited = Clock::now() - asked;
            db.script("COMMIT");
            longest_ = std::max(longest_.load(), std::chrono::duration<double>(waited).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
          }
        }) {}
  ~LockWatcher() {
    stop_ = true;
    thread_.join();
  }
  double longestSeconds() const { return longest_; }

 private:
  std::atomic<bool> stop_ = false;
  std::atomic<double> longest_ = 0;
  std::thread thread_;
};

Sync::Options options(const std::string& folder, unsigned workers) {
  Sync::Options chosen;
  chosen.codex = folder + "/codex/sessions";
  chosen.claude = folder + "/claude/projects";
  chosen.opencode = ":memory:";
  chosen.workers = workers;
  return chosen;
}

// The harness sources look under HOME; an empty one keeps this machine's own history out.
void emptyHome(const test::TempFolder& folder) { setenv("HOME", (folder / "home").c_str(), 1); }

void BM_FullSync(benchmark::State& state) {
  const std::string& folder = fullTree();
  static const std::uint64_t bytes = decodedBytes(folder);
  const auto workers = static_cast<unsigned>(state.range(0));
  double cpu = 0;
  double writer = 0;
  for (auto _ : state) {
    state.PauseTiming();
    test::TempFolder scratch;
    emptyHome(scratch);
    Database db = Schema::open(scratch / "ledger.sqlite3");
    const Sync::Options chosen = options(folder, workers);
    const auto sources = Sync::fileSources(chosen.codex, chosen.claude);
    const double before = cpuSeconds();
    const double writerBefore = threadCPUSeconds();
    state.ResumeTiming();
    benchmark::DoNotOptimize(Sync::run(db, chosen, sources));
    state.PauseTiming();
    cpu += cpuSeconds() - before;
    writer += threadCPUSeconds() - writerBefore;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
  state.counters["cpu_s_per_GB"] = cpu / static_cast<double>(state.iterations()) / (static_cast<double>(bytes) / 1e9);
  // The writer is one thread: its share bounds what more workers can gain.
  state.counters["writer_cpu_s"] = writer / static_cast<double>(state.iterations());
  // The process's peak so far: the full syncs run first.
  state.counters["peak_MB"] = peakMegabytes();
  state.counters["GB"] = static_cast<double>(bytes) / 1e9;
}

// The full sync again, with the longest wait of another writer for the lock, in seconds.
void BM_FullSyncLockHold(benchmark::State& state) {
  const std::string& folder = fullTree();
  double longest = 0;
  for (auto _ : state) {
    test::TempFolder scratch;
    emptyHome(scratch);
    const std::string ledger = scratch / "ledger.sqlite3";
    Database db = Schema::open(ledger);
    LockWatcher watcher(ledger);
    const Sync::Options chosen = options(folder, 0);
    benchmark::DoNotOptimize(Sync::run(db, chosen, Sync::fileSources(chosen.codex, chosen.claude)));
    longest = std::max(longest, watcher.longestSeconds());
  }
  state.counters["longest_lock_wait_s"] = longest;
}

// What storing a full sync's rows costs SQLite alone: the entries of a synced
// ledger copied into an empty one by one statement in one transaction, with
// nothing read, parsed or bound. No sync can store them faster.
void BM_StoreFloor(benchmark::State& state) {
  test::TempFolder scratch;
  emptyHome(scratch);
  const std::string synced = scratch / "synced.sqlite3";
  {
    Database db = Schema::open(synced);
    const Sync::Options chosen = options(fullTree(), 0);
    Sync::run(db, chosen, Sync::fileSources(chosen.codex, chosen.claude));
  }
  std::int64_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string copy = scratch / "copy.sqlite3";
    fs::remove(copy);
    Database db = Schema::open(copy);
    db.script("PRAGMA cache_size = " + std::to_string(-Sync::importCacheKiB));
    db.execute("ATTACH ? AS synced", {synced});
    db.script("INSERT OR IGNORE INTO projects SELECT * FROM synced.projects");
    state.ResumeTiming();
    // The condition keeps SQLite from copying whole pages into the empty
    // table: each row goes into the table and its indexes as a sync's would.
    rows = db.transaction(true, [&] { return db.execute("INSERT INTO entries SELECT * FROM synced.entries WHERE 1"); });
  }
  state.counters["rows"] = static_cast<double>(rows);
}

// A ledger that has read the small tree once already.
struct SyncedSmallTree {
  test::TempFolder scratch;
  std::string ledger = scratch / "ledger.sqlite3";
  SyncedSmallTree() {
    emptyHome(scratch);
    Database db = Schema::open(ledger);
    const Sync::Options chosen = options(smallTree(), 0);
    Sync::run(db, chosen, Sync::fileSources(chosen.codex, chosen.claude));
  }
};

SyncedSmallTree& syncedSmallTree() {
  static SyncedSmallTree synced;
  return synced;
}

void BM_NoChangeSync(benchmark::State& state) {
  SyncedSmallTree& synced = syncedSmallTree();
  emptyHome(synced.scratch);
  Database db = Schema::open(synced.ledger);
  const Sync::Options chosen = options(smallTree(), 0);
  const double before = cpuSeconds();
  for (auto _ : state) {
    const JSON stats = Sync::run(db, chosen, Sync::fileSources(chosen.codex, chosen.claude));
    if (stats["files_unchanged"] != JSON(10000)) state.SkipWithError("the tree was not unchanged");
  }
  // Every thread's time, not only the caller's: the checks run on several.
  state.counters["cpu_ms"] = (cpuSeconds() - before) * 1000 / static_cast<double>(state.iterations());
}

void BM_NoChangeSyncProcess(benchmark::State& state) {
  SyncedSmallTree& synced = syncedSmallTree();
  const std::string folder = smallTree();
  test::ProgramOptions program;
  program.keepOutput = false;
  program.environment = std::vector<std::string>{"HOME=" + synced.scratch / "home", "PENDREL_DB=" + synced.ledger,
                                                 "PATH=/usr/bin:/bin"};
  for (auto _ : state) {
    const auto run = test::runProgram({std::string(PENDREL_BIN_DIR) + "/PendrelCLI", "sync", "--codex-dir",
                                       folder + "/codex/sessions", "--claude-dir", folder + "/claude/projects",
                                       "--opencode-db", ":memory:"},
                                      program);
    if (run.status != 0) state.SkipWithError(run.err.c_str());
  }
}

// The first step of every sync: listing the 10,000 transcripts of the small tree.
void BM_ListSmallTree(benchmark::State& state) {
  const std::string& folder = smallTree();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Log::transcriptFiles({folder + "/codex/sessions", folder + "/claude/projects"}));
  }
}

// One reader on one thread over its files, records parsed as the sync parses them.
template <class Reader>
void readerRate(benchmark::State& state, const std::string& folder, Reader reader, const JSONFilter& keys) {
  static std::map<std::string, std::uint64_t> sizes;
  if (!sizes.contains(folder)) sizes[folder] = decodedBytes(folder);
  const std::vector<std::string> files = Log::transcriptFiles({folder});
  for (auto _ : state) {
    std::size_t items = 0;
    for (const std::string& path : files) {
      ImportStats stats;
      auto records = Log::records(path, stats, &keys);
      items += reader(records, Log::transcriptID(path)).size();
    }
    benchmark::DoNotOptimize(items);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(sizes[folder] * state.iterations()));
}

void BM_CodexReader(benchmark::State& state) {
  readerRate(state, fullTree() + "/codex/sessions", AgentLogs::codexEntries, AgentLogs::codexKeys());
}
void BM_ClaudeReader(benchmark::State& state) {
  readerRate(state, fullTree() + "/claude/projects", AgentLogs::claudeEntries, AgentLogs::claudeKeys());
}

BENCHMARK(BM_FullSync)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_FullSyncLockHold)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_StoreFloor)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_NoChangeSync)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListSmallTree)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NoChangeSyncProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CodexReader)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ClaudeReader)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace pendrel
