// Whole-process decompression of one 200 MB file: PendrelUnzstd beside `zstd -dc`.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/support/run_program.h"
#include "tests/support/sample_text.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPlainSize = 200u << 20;

// The compressed file, made once per run with the zstd tool at its default level.
const fs::path& compressedFile() {
  static const fs::path file = [] {
    static const test::TempFolder folder;
    const fs::path dir = folder.path();
    const fs::path plain = dir / "plain.jsonl";
    std::ofstream out(plain, std::ios::binary);
    for (unsigned seed = 0; seed < kPlainSize >> 20; ++seed) out << test::sampleText(1u << 20, seed);
    out.close();
    const fs::path packed = dir / "plain.jsonl.zst";
    if (test::runProgram({"zstd", "-q", "-f", plain.string(), "-o", packed.string()}).status != 0) {
      throw std::runtime_error("zstd could not compress the sample");
    }
    fs::remove(plain);
    return packed;
  }();
  return file;
}

// One decoder's timings and memory over the run.
struct Decoder {
  std::vector<std::string> argv;
  std::vector<double> millis;
  long peakRssKiB = 0;

  // Runs the decoder once with its output drained through a pipe, as the
  // importer reads it; false when it failed.
  bool run() {
    test::ProgramOptions countOnly;
    countOnly.keepOutput = false;
    const auto start = std::chrono::steady_clock::now();
    const test::ProgramRun result = test::runProgram(argv, countOnly);
    millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (!result.peakRssKiB.empty()) peakRssKiB = std::max(peakRssKiB, result.peakRssKiB.back());
    return result.status == 0 && result.outBytes == kPlainSize;
  }

  double median() {
    std::sort(millis.begin(), millis.end());
    return millis[millis.size() / 2];
  }
};

// Both programs take turns on the same file, so that a change in machine load
// between them shows up in both sets of timings.
void SideBySide(benchmark::State& state) {
  const std::string file = compressedFile().string();
  Decoder ours{{std::string(PENDREL_BIN_DIR) + "/PendrelUnzstd", file}, {}};
  Decoder tool{{"zstd", "-dc", file}, {}};
  bool oursFirst = true;
  for (auto _ : state) {
    Decoder& first = oursFirst ? ours : tool;
    Decoder& second = oursFirst ? tool : ours;
    if (!first.run() || !second.run()) {
      state.SkipWithError("a decoder failed");
      return;
    }
    oursFirst = !oursFirst;
  }
  const double oursMedian = ours.median();
  const double toolMedian = tool.median();
  state.counters["PendrelUnzstd_ms"] = oursMedian;
  state.counters["zstd_dc_ms"] = toolMedian;
  state.counters["ratio"] = oursMedian / toolMedian;
  state.counters["PendrelUnzstd_rss_KiB"] = static_cast<double>(ours.peakRssKiB);
  state.counters["zstd_dc_rss_KiB"] = static_cast<double>(tool.peakRssKiB);
}

BENCHMARK(SideBySide)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
}  // namespace pendrel
