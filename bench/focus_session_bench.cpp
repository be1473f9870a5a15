// A day of recorder ticks through the activity session and the block document writer, and the memory it holds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/recorder/core/focus_session.h"

namespace pendrel {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int ticks = 86400;

// One sample a second for 24 hours: the application changes every three
// minutes (with a matched rule and context), and the window title every 7 s.
std::vector<FocusObservation> day() {
  const std::vector<ForegroundApp> apps = {{"com.google.Chrome", "Google Chrome"},
                                           {"com.example.editor", "Editor"},
                                           {"com.tinyspeck.slackmacgap", "Slack"},
                                           {"com.apple.Terminal", "Terminal"}};
  std::vector<FocusObservation> samples;
  samples.reserve(ticks);
  const std::chrono::system_clock::time_point start{seconds(1748822400)};
  for (int t = 0; t < ticks; ++t) {
    const int stretch = t / 180;
    FocusObservation o{start + seconds(t) + milliseconds(t % 7), seconds(t) + milliseconds(t % 7),
                       apps[stretch % apps.size()], milliseconds((t % 180) * 200)};
    o.match = FocusRule{.id = "rule-" + std::to_string(stretch % 9), .field = "app", .keyword = o.app->name,
                        .project = "Project " + std::to_string(stretch % 9)};
    if (stretch % 4 == 0) o.client = "Acme";
    if (stretch % 4 == 2) o.slack = SlackWorkspace{"T0123ABC", "Acme"};
    // Within a stretch the place stays (one page, or one window whose title
    // only changes its leading counter), so the block gathers the titles.
    const std::string k = std::to_string((t / 7) % 25);
    const std::string n = std::to_string(stretch);
    o.detail = stretch % 2 ? ActivityDetail{"(" + k + ") Inbox – Ticket ÄB-" + n + " review", ""}
                           : ActivityDetail{"Guide " + n + ", section " + k + " - Google Chrome",
                                            "https://docs.example.com/guide/" + n};
    samples.push_back(std::move(o));
  }
  return samples;
}

long peakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// Every closed block and a checkpoint of the open block every 15 s are
// written, as the recorder queues them.
void BM_DayThroughSession(benchmark::State& state) {
  const std::vector<FocusObservation> samples = day();
  std::size_t blocks = 0, bytes = 0, mostDetails = 0;
  long peakAtHalfDay = 0;
  const long peakBefore = peakResidentKiB();
  for (auto _ : state) {
    FocusSession session;
    blocks = bytes = mostDetails = 0;
    for (int t = 0; t < ticks; ++t) {
      std::vector<FocusBlock> closed = session.observe(samples[t]);
      if (t % 15 == 0 && session.activeBlock()) {
        mostDetails = std::max(mostDetails, session.activeBlock()->details.size());
        closed.push_back(*session.activeBlock());
      }
      if (!closed.empty()) {
        blocks += closed.size();
        bytes += FocusBlock::document(closed).size();
      }
      if (t == ticks / 2) {
        state.PauseTiming();
        peakAtHalfDay = peakResidentKiB();
        state.ResumeTiming();
      }
    }
    for (const FocusBlock& block : session.stop()) bytes += FocusBlock::document({block}).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["blocks_written"] = static_cast<double>(blocks);
  state.counters["document_bytes"] = static_cast<double>(bytes);
  state.counters["most_details_in_a_block"] = static_cast<double>(mostDetails);
  // Flat memory: the peak at noon of the last day and at its end stay the same.
  state.counters["peak_KiB_before"] = static_cast<double>(peakBefore);
  state.counters["peak_KiB_half_day"] = static_cast<double>(peakAtHalfDay);
  state.counters["peak_KiB_end"] = static_cast<double>(peakResidentKiB());
}
BENCHMARK(BM_DayThroughSession)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pendrel
