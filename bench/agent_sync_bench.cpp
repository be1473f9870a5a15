// The agent import over a generated history (bench/gen_agent_history.py): a
// full sync into an empty ledger on all cores and on one, what SQLite alone
// takes to store its rows, the two alternated with the sync's ratio to that
// floor, the writer's idle share and its share waiting for a core, its CPU
// and pages written against the floor's, the same with the tree's files
// evicted from the page cache against eight parallel cats of it, a sync over
// an unchanged tree of 10,000 files in process and as PendrelCLI, and the
// single-thread rate of each transcript reader (the Claude Code one also with
// all of its state in its temporary file).
//
// PENDREL_AGENT_HISTORY names the folder the trees live in (made at start
// when missing; default $TMPDIR/pendrel-agent-history), PENDREL_AGENT_HISTORY_MB
// the size of the full tree (default 3000). Take medians of repeated runs:
//   agent_sync_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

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

double seconds(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double cpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return seconds(usage);
}

// Every thread's and every ended child's CPU time.
double cpuSeconds() { return cpuSeconds(RUSAGE_SELF) + cpuSeconds(RUSAGE_CHILDREN); }

// The calling thread's CPU time: in a sync, the writer's.
double threadCPUSeconds() { return cpuSeconds(RUSAGE_THREAD); }

// The same from the thread's clock, to the nanosecond.
double threadClockSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// How long the calling thread has been runnable but waiting for a core, from
// the kernel's scheduler statistics (zero where they are not kept).
double threadQueuedSeconds() {
  std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r");
  if (file == nullptr) return 0;
  unsigned long long running = 0;
  unsigned long long waiting = 0;
  const bool read = std::fscanf(file, "%llu %llu", &running, &waiting) == 2;
  std::fclose(file);
  return read ? static_cast<double>(waiting) / 1e9 : 0;
}

// The CPU time of this process's ended children: the decoders of compressed transcripts.
double childrenCPUSeconds() { return cpuSeconds(RUSAGE_CHILDREN); }

// What the calling thread has handed to write calls so far, in pages of
// SQLite's 4 KiB: in a sync or a floor, the ledger's and its journal's pages.
// Not the process's count, which takes in every decoder's writes to its pipe
// once the decoder has been waited for.
double writtenPages() {
  std::FILE* file = std::fopen("/proc/thread-self/io", "r");
  if (file == nullptr) return 0;
  unsigned long long bytes = 0;
  char name[32];
  unsigned long long value = 0;
  while (std::fscanf(file, "%31s %llu", name, &value) == 2) {
    if (std::string_view(name) == "wchar:") bytes = value;
  }
  std::fclose(file);
  return static_cast<double>(bytes) / 4096;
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

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::size_t rounds() { return std::max<std::size_t>(std::stoul(environment("PENDREL_AGENT_ROUNDS", "3")), 1); }

// What one full sync into an empty ledger took.
struct SyncRun {
  double seconds = 0;
  // Every thread's CPU time, decoders included; then the writer's alone.
  double cpuSeconds = 0;
  double writerCPUSeconds = 0;
  // The share of the sync's wall time the writer waited for files to be read.
  double writerIdleShare = 0;
  // The share it was ready to run but waited for a core.
  double writerQueuedShare = 0;
  // The pages it wrote, the journal's included.
  double pages = 0;
};

SyncRun fullSync(const std::string& ledger, const std::string& folder, unsigned workers) {
  fs::remove(ledger);
  Database db = Schema::open(ledger);
  Sync::Options chosen = options(folder, workers);
  Clock::duration waited{};
  chosen.writerWaited = &waited;
  const auto sources = Sync::fileSources(chosen.codex, chosen.claude);
  SyncRun run;
  const double before = cpuSeconds();
  const double writerBefore = threadCPUSeconds();
  const double queuedBefore = threadQueuedSeconds();
  const double pagesBefore = writtenPages();
  const auto started = Clock::now();
  benchmark::DoNotOptimize(Sync::run(db, chosen, sources));
  run.seconds = secondsSince(started);
  run.pages = writtenPages() - pagesBefore;
  run.cpuSeconds = cpuSeconds() - before;
  run.writerCPUSeconds = threadCPUSeconds() - writerBefore;
  run.writerIdleShare = std::chrono::duration<double>(waited).count() / run.seconds;
  run.writerQueuedShare = (threadQueuedSeconds() - queuedBefore) / run.seconds;
  return run;
}

// Ways of storing the floor's rows that SQLite allows without changing what
// is stored: each is measured alone against the plain copy.
enum class FloorWay { plain, keyOrder, oneCheckpoint, largerCache };

// What storing the rows took: wall and CPU seconds, pages written (the journal's included).
struct FloorRun {
  double seconds = 0;
  double cpuSeconds = 0;
  double pages = 0;
};

// What storing a full sync's rows costs SQLite alone: the entries of a synced
// ledger copied into an empty one by one statement in one transaction, with
// nothing read, parsed or bound. No sync can store them faster.
FloorRun storeFloor(const std::string& synced, const std::string& copy, std::int64_t& rows,
                    FloorWay way = FloorWay::plain) {
  fs::remove(copy);
  Database db = Schema::open(copy);
  db.script("PRAGMA cache_size = " + std::to_string(-(way == FloorWay::largerCache ? 4 : 1) * Sync::importCacheKiB));
  if (way == FloorWay::oneCheckpoint) db.script("PRAGMA wal_autocheckpoint = 0");
  db.execute("ATTACH ? AS synced", {synced});
  db.script("INSERT OR IGNORE INTO projects SELECT * FROM synced.projects");
  FloorRun run;
  const double cpuBefore = threadClockSeconds();
  const double pagesBefore = writtenPages();
  const auto started = Clock::now();
  // The condition keeps SQLite from copying whole pages into the empty
  // table: each row goes into the table and its indexes as a sync's would.
  const std::string order = way == FloorWay::keyOrder ? " ORDER BY id" : "";
  rows = db.transaction(true, [&] { return db.execute("INSERT INTO entries SELECT * FROM synced.entries WHERE 1" + order); });
  if (way == FloorWay::oneCheckpoint) db.script("PRAGMA wal_checkpoint(TRUNCATE)");
  run.seconds = secondsSince(started);
  run.cpuSeconds = threadClockSeconds() - cpuBefore;
  run.pages = writtenPages() - pagesBefore;
  return run;
}

void BM_FullSync(benchmark::State& state) {
  const std::string& folder = fullTree();
  static const std::uint64_t bytes = decodedBytes(folder);
  test::TempFolder scratch;
  emptyHome(scratch);
  SyncRun total;
  for (auto _ : state) {
    const SyncRun run = fullSync(scratch / "ledger.sqlite3", folder, static_cast<unsigned>(state.range(0)));
    state.SetIterationTime(run.seconds);
    total.cpuSeconds += run.cpuSeconds;
    total.writerCPUSeconds += run.writerCPUSeconds;
    total.writerIdleShare += run.writerIdleShare;
    total.writerQueuedShare += run.writerQueuedShare;
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
  state.counters["cpu_s_per_GB"] = total.cpuSeconds / iterations / (static_cast<double>(bytes) / 1e9);
  // The writer is one thread: its share bounds what more workers can gain.
  state.counters["writer_cpu_s"] = total.writerCPUSeconds / iterations;
  state.counters["writer_idle_share"] = total.writerIdleShare / iterations;
  state.counters["writer_queued_share"] = total.writerQueuedShare / iterations;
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

// A ledger that has synced the full tree, made once.
struct SyncedFullTree {
  test::TempFolder scratch;
  std::string ledger = scratch / "synced.sqlite3";
  SyncedFullTree() {
    emptyHome(scratch);
    fullSync(ledger, fullTree(), 0);
  }
};

SyncedFullTree& syncedFullTree() {
  static SyncedFullTree synced;
  return synced;
}

void BM_StoreFloor(benchmark::State& state) {
  const SyncedFullTree& synced = syncedFullTree();
  std::int64_t rows = 0;
  for (auto _ : state) state.SetIterationTime(storeFloor(synced.ledger, synced.scratch / "copy.sqlite3", rows).seconds);
  state.counters["rows"] = static_cast<double>(rows);
}

// Each way of storing the floor's rows against the plain copy, alternated:
// the medians in seconds.
void BM_StoreFloorWays(benchmark::State& state) {
  const SyncedFullTree& synced = syncedFullTree();
  const std::pair<FloorWay, const char*> ways[] = {{FloorWay::plain, "plain_s"},
                                                   {FloorWay::keyOrder, "key_order_s"},
                                                   {FloorWay::oneCheckpoint, "one_checkpoint_s"},
                                                   {FloorWay::largerCache, "larger_cache_s"}};
  std::map<FloorWay, std::vector<double>> times;
  for (auto _ : state) {
    for (std::size_t round = 0; round < rounds(); ++round) {
      for (const auto& [way, name] : ways) {
        std::int64_t rows = 0;
        times[way].push_back(storeFloor(synced.ledger, synced.scratch / "copy.sqlite3", rows, way).seconds);
      }
    }
    state.SetIterationTime(median(times[FloorWay::plain]));
  }
  for (const auto& [way, name] : ways) state.counters[name] = median(times[way]);
}

// The medians of alternating rounds, each a floor and a full sync (before
// each, `prepare` when given), as counters; the sync's median is the time.
void alternate(benchmark::State& state, const std::function<void(std::vector<double>&)>& prepare,
               const char* prepared) {
  const SyncedFullTree& synced = syncedFullTree();
  static const std::uint64_t bytes = decodedBytes(fullTree());
  std::vector<double> syncs, floors, idle, queued, cpu, writer, extra, floorCPU, floorPages, syncPages;
  for (auto _ : state) {
    for (std::size_t round = 0; round < rounds(); ++round) {
      if (prepare) prepare(extra);
      std::int64_t rows = 0;
      const FloorRun floor = storeFloor(synced.ledger, synced.scratch / "copy.sqlite3", rows);
      floors.push_back(floor.seconds);
      floorCPU.push_back(floor.cpuSeconds);
      floorPages.push_back(floor.pages);
      if (prepare) prepare(extra);
      const SyncRun run = fullSync(synced.scratch / "ledger.sqlite3", fullTree(), 0);
      syncs.push_back(run.seconds);
      idle.push_back(run.writerIdleShare);
      queued.push_back(run.writerQueuedShare);
      cpu.push_back(run.cpuSeconds / (static_cast<double>(bytes) / 1e9));
      writer.push_back(run.writerCPUSeconds);
      syncPages.push_back(run.pages);
    }
    state.SetIterationTime(median(syncs));
  }
  double bound = median(floors);
  state.counters["floor_s"] = bound;
  if (prepared != nullptr) {
    state.counters[prepared] = median(extra);
    bound = std::max(bound, median(extra));
  }
  state.counters["sync_s"] = median(syncs);
  state.counters["ratio"] = median(syncs) / bound;
  state.counters["writer_idle_share"] = median(idle);
  state.counters["writer_queued_share"] = median(queued);
  state.counters["writer_cpu_s"] = median(writer);
  // The writer's CPU and pages against the floor's: what storing costs the sync beyond SQLite's own.
  state.counters["floor_cpu_s"] = median(floorCPU);
  state.counters["sync_pages"] = median(syncPages);
  state.counters["floor_pages"] = median(floorPages);
  state.counters["cpu_s_per_GB"] = median(cpu);
  // The process's peak so far: the floors' copies and every sync before.
  state.counters["peak_MB"] = peakMegabytes();
}

// A full sync and the floor alternated: the sync's ratio to the floor.
void BM_SyncAgainstFloor(benchmark::State& state) { alternate(state, nullptr, nullptr); }

std::vector<std::string> treeFiles(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

// Drops the file's pages from the page cache (clean pages only: nothing here writes them).
void evict(const std::vector<std::string>& files) {
  for (const std::string& path : files) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) continue;
    ::posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
    ::close(file);
  }
}

// Eight cats reading the evicted tree at once, each an eighth of its files: what reading it costs the disk.
double parallelCats(const std::vector<std::string>& files) {
  constexpr std::size_t cats = 8;
  evict(files);
  const auto started = Clock::now();
  std::vector<pid_t> children;
  for (std::size_t cat = 0; cat < cats; ++cat) {
    std::vector<char*> argv = {const_cast<char*>("cat")};
    for (std::size_t at = cat; at < files.size(); at += cats) argv.push_back(const_cast<char*>(files[at].c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::execvp("cat", argv.data());
      ::_exit(127);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) ::waitpid(child, nullptr, 0);
  return secondsSince(started);
}

// The same with the tree's files evicted before each floor and each sync:
// the ratio is to the larger of the floor and eight parallel cats.
void BM_ColdSyncAgainstFloor(benchmark::State& state) {
  const std::vector<std::string> files = treeFiles(fullTree());
  bool catsNext = true;
  alternate(
      state,
      [&](std::vector<double>& cats) {
        // The cats run before each floor; every sync starts from an evicted tree.
        if (catsNext) cats.push_back(parallelCats(files));
        evict(files);
        catsNext = !catsNext;
      },
      "cats_s");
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

// One reader on one thread over its files, records parsed as the sync parses
// them. Its rate is per second of the reading thread's CPU, which a busy
// machine barely changes; the decoders' CPU is counted apart. Each round
// reads every file once; the counters are the rounds' medians, since even
// a thread's own CPU time varies with what shares its core.
template <class Reader>
void readerRate(benchmark::State& state, const std::string& folder, Reader reader, const JSONFilter& keys) {
  static std::map<std::string, std::uint64_t> sizes;
  if (!sizes.contains(folder)) sizes[folder] = decodedBytes(folder);
  const std::vector<std::string> files = Log::transcriptFiles({folder});
  const double gigabytes = static_cast<double>(sizes[folder]) / 1e9;
  std::vector<double> readerCPU;
  std::vector<double> decoderCPU;
  for (auto _ : state) {
    for (std::size_t round = 0; round < rounds(); ++round) {
      const double before = threadClockSeconds();
      const double decodersBefore = childrenCPUSeconds();
      std::size_t items = 0;
      for (const std::string& path : files) {
        ImportStats stats;
        auto records = Log::records(path, stats, &keys);
        items += reader(records, Log::transcriptID(path)).size();
      }
      benchmark::DoNotOptimize(items);
      readerCPU.push_back((threadClockSeconds() - before) / gigabytes);
      decoderCPU.push_back((childrenCPUSeconds() - decodersBefore) / gigabytes);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(sizes[folder] * rounds() * state.iterations()));
  state.counters["GB_per_cpu_s"] = 1 / median(readerCPU);
  state.counters["cpu_s_per_GB"] = median(readerCPU);
  state.counters["decoder_cpu_s_per_GB"] = median(decoderCPU);
  state.counters["GB"] = gigabytes;
}

void BM_CodexReader(benchmark::State& state) {
  readerRate(state, fullTree() + "/codex/sessions", AgentLogs::codexEntries, AgentLogs::codexKeys());
}
void BM_ClaudeReader(benchmark::State& state) {
  readerRate(state, fullTree() + "/claude/projects", AgentLogs::claudeEntries, AgentLogs::claudeKeys());
}
// The same with none of a transcript's state held in memory: the rate of a
// transcript too large for it, all of its state in the temporary file.
void BM_ClaudeReaderSpilled(benchmark::State& state) {
  const auto spilled = [](Log::Records& records, const std::string& fileID) {
    return AgentLogs::claudeEntriesWithin(records, fileID, 0);
  };
  readerRate(state, fullTree() + "/claude/projects", spilled, AgentLogs::claudeKeys());
}

BENCHMARK(BM_FullSync)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();
BENCHMARK(BM_FullSyncLockHold)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_StoreFloor)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();
BENCHMARK(BM_StoreFloorWays)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();
BENCHMARK(BM_SyncAgainstFloor)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();
BENCHMARK(BM_ColdSyncAgainstFloor)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();
BENCHMARK(BM_NoChangeSync)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListSmallTree)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NoChangeSyncProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CodexReader)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ClaudeReader)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ClaudeReaderSpilled)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace pendrel
