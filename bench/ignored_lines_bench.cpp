// Reading history files whose lines are not records: 100 million line feeds packed by zstd, and lines of words.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/agents/log_records.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kFeeds = 100'000'000;
constexpr std::int64_t kWordLines = 10'000'000;

const test::TempFolder& folder() {
  static const test::TempFolder made;
  return made;
}

// A file of `lines` copies of `line`, written in large pieces.
fs::path repeated(const std::string& name, const std::string& line, std::int64_t lines) {
  const fs::path path = folder() / name;
  std::string piece;
  for (int i = 0; i < 65536; ++i) piece += line;
  std::ofstream out(path, std::ios::binary);
  for (std::int64_t written = 0; written < lines; written += 65536) {
    out.write(piece.data(), static_cast<std::streamsize>(line.size() * std::min<std::int64_t>(65536, lines - written)));
  }
  return path;
}

// The line feeds as a few kilobytes of zstd, as an agent folder may hold them.
const fs::path& feedsFile() {
  static const fs::path packed = [] {
    const fs::path plain = repeated("feeds.jsonl", "\n", kFeeds);
    const fs::path zst = folder() / "feeds.jsonl.zst";
    if (test::runProgram({"zstd", "-q", "-f", "-19", plain.string(), "-o", zst.string()}).status != 0) {
      throw std::runtime_error("zstd could not compress the line feeds");
    }
    fs::remove(plain);
    return zst;
  }();
  return packed;
}

const fs::path& wordsFile() {
  static const fs::path plain = repeated("words.jsonl", "not json\n", kWordLines);
  return plain;
}

// Reads the whole file as the sync's readers do; every line must be counted as ignored.
void readAll(benchmark::State& state, const fs::path& path, std::int64_t lines) {
  for (auto _ : state) {
    ImportStats stats;
    auto records = Log::records(path.string(), stats);
    while (records.next()) state.SkipWithError("a line read as a record");
    if (stats.ignoredLines != lines) state.SkipWithError("not every line was counted as ignored");
  }
  state.counters["lines_per_second"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}

// Goal: under 2 s for the 100 million line feeds.
void BM_CompressedLineFeeds(benchmark::State& state) { readAll(state, feedsFile(), kFeeds); }
BENCHMARK(BM_CompressedLineFeeds)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kSecond)->UseRealTime();

void BM_WordLines(benchmark::State& state) { readAll(state, wordsFile(), kWordLines); }
BENCHMARK(BM_WordLines)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pendrel

BENCHMARK_MAIN();
