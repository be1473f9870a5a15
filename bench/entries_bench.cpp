// Entry reads over a generated year of work (bench/make_year.py): the whole year and one month.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/engine/entry_store.h"
#include "core/engine/ledger/schema.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

constexpr std::int64_t yearStart = 1704067200000;  // 2024-01-01T00:00:00Z
constexpr std::int64_t yearEnd = 1735689600000;    // 2025-01-01T00:00:00Z
constexpr std::int64_t juneStart = 1717200000000;  // 2024-06-01T00:00:00Z
constexpr std::int64_t julyStart = 1719792000000;  // 2024-07-01T00:00:00Z

// The generated year, written once into a folder removed at exit; a ledger
// the script filled before may be named in PENDREL_YEAR_LEDGER instead, to
// time one input again and again without waiting for the script.
const std::string& yearLedger() {
  static const test::TempFolder folder;
  static const std::string path = [] {
    if (const char* given = std::getenv("PENDREL_YEAR_LEDGER"); given && *given) return std::string(given);
    const std::string file = folder / "year.sqlite3";
    Schema::open(file);
    const auto run = test::runProgram({"python3", std::string(PENDREL_SOURCE_DIR) + "/bench/make_year.py", file});
    if (run.status != 0) {
      std::fprintf(stderr, "make_year.py failed: %s\n", run.err.c_str());
      std::abort();
    }
    return file;
  }();
  return path;
}

void BM_Entries(benchmark::State& state, std::int64_t since, std::int64_t until) {
  Database db = Schema::open(yearLedger());
  std::size_t count = 0;
  for (auto _ : state) count = EntryStore::entries(db, since, until).size();
  state.counters["entries"] = static_cast<double>(count);
}
BENCHMARK_CAPTURE(BM_Entries, year, yearStart, yearEnd)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Entries, month, juneStart, julyStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: the queries the store runs, on a connection opened as the
// store opens it (serialized, memory-mapped), each column's value read once
// with its type, nothing kept: what reading alone costs on one thread. (The
// store reads the entries rows of a long range in pieces on side
// connections, so it can take less than this.)
void BM_SameSQLOnly(benchmark::State& state, std::int64_t since, std::int64_t until) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(yearLedger().c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
    std::abort();
  }
  sqlite3_exec(db, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
  const char* queries[] = {
      "SELECT at FROM entries WHERE at >= ?1 AND at < ?2 ORDER BY at",
      "SELECT * FROM entries WHERE at >= ?1 AND at < ?2 ORDER BY at, rowid",
      "SELECT id, started_at, ended_at, project, app_name FROM focus_blocks WHERE project IS NOT NULL AND "
      "closed = 1 AND ignored = 0 AND ended_at > ?1 AND ended_at < ?2 + (SELECT max(ended_at - started_at) FROM "
      "focus_blocks) AND started_at < ?2",
      "SELECT block_id, tag FROM focus_matches",
      "SELECT block_id, repo, number FROM focus_github",
      "SELECT 'toggl:' || account || ':' || id AS id, project, max(started_at, ?1) AS started_at, "
      "min(ended_at, ?2) AS ended_at FROM toggl_time WHERE ended_at > ?1 AND started_at < ?2"};
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = 0;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const char* sql : queries) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) std::abort();
      sqlite3_bind_int64(statement, 1, since);
      sqlite3_bind_int64(statement, 2, until);
      const int columns = sqlite3_column_count(statement);
      while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < columns; ++i) {
          sqlite3_value* value = sqlite3_column_value(statement, i);
          if (sqlite3_value_type(value) == SQLITE_TEXT) benchmark::DoNotOptimize(sqlite3_value_text(value));
          else benchmark::DoNotOptimize(sqlite3_value_int64(value));
        }
      }
      sqlite3_finalize(statement);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  state.counters["rows"] = static_cast<double>(rows);
  sqlite3_close(db);
}
BENCHMARK_CAPTURE(BM_SameSQLOnly, year, yearStart, yearEnd)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SameSQLOnly, month, juneStart, julyStart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pendrel
