// Tracking speed: recording a full document of blocks, and the week timeline of a ledger holding a year of activity.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "core/all/core.h"
#include "core/engine/engine.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/settings.h"
#include "core/tracking/record.h"
#include "core/tracking/timeline.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

constexpr std::int64_t yearStart = 1704067200000;  // 2024-01-01T00:00:00Z, a Monday
constexpr std::int64_t second = 1000;
constexpr std::int64_t day = 86400 * second;
constexpr int projects = 20;

// A private ledger folder, removed at exit.
std::string ledgerPath(const char* name) {
  static const test::TempFolder folder;
  return folder / name;
}

// A random version-4 UUID in canonical form, as the recorder makes them:
// block ids carry no time order, so each week's side rows lie all over
// their indexes.
std::string uuid(std::mt19937_64& random) {
  const std::uint64_t high = (random() & ~0xf000ULL) | 0x4000ULL;
  const std::uint64_t low = (random() & ~(3ULL << 62)) | (2ULL << 62);
  char text[37];
  std::snprintf(text, sizeof text, "%08llx-%04llx-%04llx-%04llx-%012llx", static_cast<unsigned long long>(high >> 32),
                static_cast<unsigned long long>((high >> 16) & 0xffff), static_cast<unsigned long long>(high & 0xffff),
                static_cast<unsigned long long>(low >> 48), static_cast<unsigned long long>(low & 0xffffffffffffULL));
  return text;
}

void addProjects(Database& db) {
  db.transaction(true, [&] {
    for (int p = 0; p < projects; ++p) {
      const std::string client = "Client " + std::to_string(p % 5);
      db.execute("INSERT OR IGNORE INTO clients VALUES (?)", {client});
      db.execute("INSERT OR IGNORE INTO projects VALUES (?, ?, 'billable')", {"Project " + std::to_string(p), client});
    }
  });
  Store::setSetting(db, "keep_activity_details", "1");
  Store::setSetting(db, "timezone", "Europe/Berlin");
}

// A block as the recorder sends it: a browser or editor stretch, most with a
// rule match, some ignored, with the window titles and pages seen.
JSON recordedBlock(std::int64_t startedAt, std::int64_t millis, std::mt19937_64& random) {
  const int kind = static_cast<int>(random() % 10);
  const int project = static_cast<int>(random() % projects);
  JSON block = JSON::object({{"id", uuid(random)},
                             {"app_id", kind < 5 ? "com.google.Chrome" : "com.microsoft.VSCode"},
                             {"app_name", kind < 5 ? "Google Chrome" : "Code"},
                             {"started_at", startedAt},
                             {"ended_at", startedAt + millis},
                             {"closed", true}});
  if (kind == 0) {
    block.set("ignored", true);
  } else if (kind < 7) {
    block.set("match", JSON::object({{"project", "Project " + std::to_string(project)},
                                     {"field", kind < 5 ? "domain" : "window"},
                                     {"keyword", "project" + std::to_string(project) + ".test"},
                                     {"tag", kind % 2 ? JSON("review") : JSON()}}));
  }
  if (kind < 5) {
    block.set("chrome_profile_id", "Default");
    if (kind == 3) block.set("github", JSON::object({{"repo", "octo/repo" + std::to_string(project)}, {"number", 7}}));
  }
  JSON::Array details;
  for (int d = 0; d < 3; ++d) {
    details.push_back(JSON::object({{"title", "Page " + std::to_string(random() % 50)},
                                    {"address", "https://project" + std::to_string(project) + ".test/" +
                                                    std::to_string(random() % 20) + "?q=1"},
                                    {"millis", millis / 3}}));
  }
  block.set("details", JSON(std::move(details)));
  return block;
}

// 250 working days of 2024 with 600 blocks each, 08:00 to about 18:00 UTC.
void writeYear(const std::string& file) {
  Database db = Schema::open(file);
  addProjects(db);
  std::mt19937_64 random(7);
  JSON::Array chunk;
  db.transaction(true, [&] {
    for (std::int64_t d = 0, workdays = 0; workdays < 250; ++d) {
      if (d % 7 >= 5) continue;
      ++workdays;
      std::int64_t at = yearStart + d * day + 8 * 3600 * second;
      for (int b = 0; b < 600; ++b) {
        const std::int64_t millis = (20 + static_cast<std::int64_t>(random() % 80)) * second;
        chunk.push_back(recordedBlock(at, millis, random));
        at += millis;
        if (chunk.size() == Focus::maxBlocks) {
          Focus::record(db, JSON(std::move(chunk)));
          chunk.clear();
        }
      }
      db.execute("INSERT INTO entries (id, kind, at, millis) VALUES (?, 'runtime', ?, ?)",
                 {"runtime-" + std::to_string(d), at, 3600 * second});
    }
    if (!chunk.empty()) Focus::record(db, JSON(std::move(chunk)));
  });
}

// The year's ledger, written by a child process: the millions of small
// allocations of writing it would otherwise leave this process a heap unlike
// that of a program that only reads the ledger.
const std::string& yearLedger() {
  static const std::string path = [] {
    const std::string file = ledgerPath("year.sqlite3");
    const pid_t child = fork();
    if (child == 0) {
      writeYear(file);
      _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    return file;
  }();
  return path;
}

void BM_RecordThousandBlocks(benchmark::State& state) {
  const std::string path = ledgerPath("record.sqlite3");
  {
    Database db = Schema::open(path);
    addProjects(db);
  }
  std::mt19937_64 random(11);
  std::uint64_t stored = 0;
  std::int64_t at = yearStart;
  for (auto _ : state) {
    state.PauseTiming();
    JSON::Array blocks;
    for (std::size_t b = 0; b < Focus::maxBlocks; ++b) {
      blocks.push_back(recordedBlock(at, 60 * second, random));
      at += 60 * second;
    }
    const JSON params = JSON::object({{"blocks", JSON(std::move(blocks))}});
    state.ResumeTiming();
    benchmark::DoNotOptimize(Core::call("record_activity", params, {path, OperationContext::Actor::cli, {}}));
    stored += Focus::maxBlocks;
  }
  state.counters["blocks_stored"] = static_cast<double>(stored);
}
BENCHMARK(BM_RecordThousandBlocks)->Unit(benchmark::kMillisecond);

void BM_GetWeek(benchmark::State& state, const char* dayText) {
  const std::string& path = yearLedger();
  const JSON params = JSON::object({{"day", dayText}});
  std::size_t blocks = 0;
  for (auto _ : state) {
    const JSON week = Core::call("get_week", params, {path, OperationContext::Actor::cli, {}});
    blocks = 0;
    for (const JSON& d : *week["days"].arrayValue()) blocks += d["blocks"].arrayValue()->size();
  }
  state.counters["week_blocks"] = static_cast<double>(blocks);
  Database db(path);
  state.counters["ledger_blocks"] = static_cast<double>(*db.first("SELECT count(*) FROM focus_blocks")->values[0].intValue());
}
BENCHMARK_CAPTURE(BM_GetWeek, first_week, "2024-01-03")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GetWeek, mid_year, "2024-06-12")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GetWeek, last_week, "2024-12-11")->Unit(benchmark::kMillisecond);

// The same week on one connection kept open, whose page cache stays warm:
// what the week costs apart from opening the ledger and reading it cold.
void BM_WeekOnOpenLedger(benchmark::State& state) {
  Database db = Schema::open(yearLedger());
  for (auto _ : state) benchmark::DoNotOptimize(Focus::weekTimeline(db, std::string("2024-06-12")));
}
BENCHMARK(BM_WeekOnOpenLedger)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pendrel
