// The single-thread rate of each transcript reader beside Codex and Claude
// Code (whose rates agent_sync_bench takes over its generated tree), over
// the reader's test fixture. A log of lines has its lines repeated until it
// holds about PENDREL_READER_MB MB (default 16), so the rate is that of
// reading records; a file that is one JSON document is read over and over as
// it stands (a sixteenth of that size a round), so its rate includes opening
// the file. Each counter is the
// median of PENDREL_AGENT_ROUNDS rounds (default 5) of the thread's own CPU:
//   reader_rates_bench --benchmark_filter=Reader
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/agents/amp_reader.h"
#include "core/agents/cline_reader.h"
#include "core/agents/codebuff_reader.h"
#include "core/agents/copilot_reader.h"
#include "core/agents/droid_reader.h"
#include "core/agents/dsh_reader.h"
#include "core/agents/gemini_reader.h"
#include "core/agents/grok_reader.h"
#include "core/agents/kimi_reader.h"
#include "core/agents/openclaw_reader.h"
#include "core/agents/pi_reader.h"
#include "core/agents/qwen_reader.h"
#include "core/platform/files.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;

std::size_t setting(const char* name, std::size_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::stoul(value) : fallback;
}

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

using Reader = std::vector<ImportItem> (*)(const std::string& path, ImportStats& stats);

// The agent's fixture folder copied, with the file at `relative` grown to
// about the bench's size when it is a log of lines.
std::string preparedFile(const test::TempFolder& scratch, const std::string& agent, const std::string& relative) {
  const fs::path copy = scratch / agent;
  fs::copy(std::string(PENDREL_SOURCE_DIR) + "/tests/fixtures/agents/" + agent, copy, fs::copy_options::recursive);
  const std::string path = copy / relative;
  if (relative.find(".jsonl") == std::string::npos) return path;
  std::string lines = readRegularFile(path).value_or("");
  if (!lines.ends_with('\n')) lines += '\n';
  const std::size_t size = setting("PENDREL_READER_MB", 16) << 20;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (std::size_t written = 0; written < size; written += lines.size()) out << lines;
  return path;
}

void readerRate(benchmark::State& state, const std::string& agent, const std::string& relative, Reader reader) {
  const test::TempFolder scratch;
  const std::string path = preparedFile(scratch, agent, relative);
  const std::uintmax_t bytes = fs::file_size(path);
  // A document is read until a round has read a sixteenth of the bench's size.
  const std::size_t reads = std::max<std::size_t>(1, (setting("PENDREL_READER_MB", 16) << 16) / bytes);
  const double gigabytes = static_cast<double>(bytes * reads) / 1e9;
  std::vector<double> rates;
  std::size_t items = 0;
  for (auto _ : state) {
    for (std::size_t round = 0; round < setting("PENDREL_AGENT_ROUNDS", 5); ++round) {
      const double before = threadSeconds();
      for (std::size_t read = 0; read < reads; ++read) {
        ImportStats stats;
        items = reader(path, stats).size();
      }
      rates.push_back((threadSeconds() - before) / gigabytes);
    }
  }
  benchmark::DoNotOptimize(items);
  state.counters["cpu_s_per_GB"] = median(rates);
  state.counters["file_KB"] = static_cast<double>(bytes) / 1024;
  state.counters["items"] = static_cast<double>(items);
}

void BM_Reader(benchmark::State& state, const char* agent, const char* relative, Reader reader) {
  readerRate(state, agent, relative, reader);
}

BENCHMARK_CAPTURE(BM_Reader, amp, "amp", "events.json", Harnesses::ampEntries);
BENCHMARK_CAPTURE(BM_Reader, cline, "cline", "tasks/t42/ui_messages.json", Harnesses::clineEntries);
BENCHMARK_CAPTURE(BM_Reader, codebuff, "codebuff",
                  "manicode/projects/ledger/chats/2025-06-01T12-30-45.000Z/chat-messages.json",
                  Harnesses::codebuffEntries);
BENCHMARK_CAPTURE(BM_Reader, copilot, "copilot", "session-state/s-1/events.jsonl", Harnesses::copilotEntries);
BENCHMARK_CAPTURE(BM_Reader, droid, "droid", "ledger/s2.settings.json", Harnesses::droidEntries);
BENCHMARK_CAPTURE(BM_Reader, dsh, "dsh", "sessions/p/s1/session.v2.jsonl", Harnesses::dshEntries);
BENCHMARK_CAPTURE(BM_Reader, gemini_lines, "gemini", "replies.jsonl", Harnesses::geminiEntries);
BENCHMARK_CAPTURE(BM_Reader, gemini_session, "gemini", "session.json", Harnesses::geminiEntries);
BENCHMARK_CAPTURE(BM_Reader, grok, "grok", "sessions/%2Fwork%2Fgrok-app/sess-1/updates.jsonl", Harnesses::grokEntries);
BENCHMARK_CAPTURE(BM_Reader, kimi, "kimi", "root/sessions/work/B7/wire.jsonl", Harnesses::kimiEntries);
BENCHMARK_CAPTURE(BM_Reader, openclaw, "openclaw", "agents/ops/sessions/s2.jsonl", Harnesses::openclawEntries);
BENCHMARK_CAPTURE(BM_Reader, pi, "pi", "pi-session.jsonl", Harnesses::piEntries);
BENCHMARK_CAPTURE(BM_Reader, qwen, "qwen", "projects/abc/chats/run-7.jsonl", Harnesses::qwenEntries);

}  // namespace
}  // namespace pendrel
