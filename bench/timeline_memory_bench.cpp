// The heap the Timeline page holds with the busiest week of bench/make_year.py --reports loaded and painted, and
// its peak on the way, beside the bytes of the week's document.
#include <benchmark/benchmark.h>

#include "bench/heap_counter.h"
#include "bench/timeline_window.h"

namespace pendrel {
namespace {

using bench::TimelineWindow;
using bench::timelineYear;
using FocusTimeline::ActivitySpan;

// The commands are answered on this thread from documents printed before, so only it allocates. A first page
// over the same week warms what the process keeps from one page to the next (fonts, glyphs, symbols).
void BM_WeekPageHeap(benchmark::State& state) {
  const std::string& week = timelineYear().busiestWeek();
  std::make_unique<TimelineWindow>(timelineYear().answering(), ActivitySpan::week, week)->area.repaint();
  QCoreApplication::processEvents();
  long long held = 0;
  long long rise = 0;
  for (auto _ : state) {
    const long long before = inUse;
    peak = inUse;
    auto window = std::make_unique<TimelineWindow>(timelineYear().answering(), ActivitySpan::week, week);
    window->area.repaint();
    QCoreApplication::processEvents();
    held = inUse - before;
    rise = peak - before;
    window.reset();
    QCoreApplication::processEvents();
  }
  const double bytes = double(timelineYear().document(ActivitySpan::week, week).size());
  state.counters["document_bytes"] = bytes;
  state.counters["held_bytes"] = double(held);
  state.counters["held_per_document_byte"] = double(held) / bytes;
  state.counters["peak_per_document_byte"] = double(rise) / bytes;
}
BENCHMARK(BM_WeekPageHeap)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pendrel
