// Heap bytes per input byte of a parsed JSON value, held and at the parse's peak, over documents of several shapes.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "bench/heap_counter.h"
#include "core/engine/base/json.h"
#include "core/engine/base/json_cost.h"

namespace pendrel {
namespace {

constexpr std::size_t kTarget = 8u << 20;

// "[" + item(0) + "," + item(1) ... "]" until the text reaches the target size.
std::string arrayOf(const std::function<std::string(std::size_t)>& item) {
  std::string text = "[";
  for (std::size_t i = 0; text.size() < kTarget; ++i) {
    if (i > 0) text += ',';
    text += item(i);
  }
  return text + "]";
}

// A chat document as agents keep them: replies with ids, times, token counts and text.
std::string chatDocument() {
  std::string text = R"({"sessionId": "5f0c2a7e-1b9d-4c8e-9a61-0d3f7e2b8c41", "messages": )";
  text += arrayOf([](std::size_t i) {
    const std::string n = std::to_string(i);
    return R"({"id": "msg-)" + n + R"(", "type": "gemini", "model": "gemini-2.5-pro", "timestamp": "2025-06-01T10:)" +
           std::to_string(10 + i % 50) + R"(:00.000Z", "content": ")" + std::string(120 + i % 200, 'w') +
           R"(", "tokens": {"input": )" + n + R"(, "output": 412, "cached": 0, "thoughts": 96, "tool": 0, "total": 1203}})";
  });
  return text + "}";
}

// Parses the document once per iteration; the counters give heap bytes per
// input byte: held by the finished value, at the parse's peak, and the bound
// that an import checks before a large parse (which the peak must not pass).
void measure(benchmark::State& state, const std::string& text) {
  double held = 0;
  double highest = 0;
  for (auto _ : state) {
    const long long before = inUse;
    peak = inUse;
    JSON value = JSON::parse(text);
    held = static_cast<double>(inUse - before) / static_cast<double>(text.size());
    highest = static_cast<double>(peak - before) / static_cast<double>(text.size());
    benchmark::DoNotOptimize(value);
  }
  const double bound = static_cast<double>(parsedSizeBound(text)) / static_cast<double>(text.size());
  if (highest > bound) state.SkipWithError("the parse took more than its bound");
  state.counters["held_per_byte"] = held;
  state.counters["peak_per_byte"] = highest;
  state.counters["bound_per_byte"] = bound;
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_SmallIntegers(benchmark::State& state) {
  static const std::string text = arrayOf([](std::size_t) { return std::string("0"); });
  measure(state, text);
}
BENCHMARK(BM_SmallIntegers)->Unit(benchmark::kMillisecond);

void BM_Integers(benchmark::State& state) {
  static const std::string text = arrayOf([](std::size_t i) { return std::to_string(1000000 + i); });
  measure(state, text);
}
BENCHMARK(BM_Integers)->Unit(benchmark::kMillisecond);

void BM_ShortStrings(benchmark::State& state) {
  static const std::string text = arrayOf([](std::size_t i) { return "\"" + std::to_string(i % 100) + "\""; });
  measure(state, text);
}
BENCHMARK(BM_ShortStrings)->Unit(benchmark::kMillisecond);

void BM_EmptyStrings(benchmark::State& state) {
  static const std::string text = arrayOf([](std::size_t) { return std::string("\"\""); });
  measure(state, text);
}
BENCHMARK(BM_EmptyStrings)->Unit(benchmark::kMillisecond);

void BM_NestedArrays(benchmark::State& state) {
  static const std::string text = arrayOf([](std::size_t) { return std::string("[0]"); });
  measure(state, text);
}
BENCHMARK(BM_NestedArrays)->Unit(benchmark::kMillisecond);

void BM_EmptyContainers(benchmark::State& state) {
  static const std::string text = arrayOf([](std::size_t i) { return std::string(i % 2 ? "[]" : "{}"); });
  measure(state, text);
}
BENCHMARK(BM_EmptyContainers)->Unit(benchmark::kMillisecond);

void BM_SmallObjects(benchmark::State& state) {
  static const std::string text =
      arrayOf([](std::size_t i) { return R"({"input": )" + std::to_string(i) + R"(, "output": 7})"; });
  measure(state, text);
}
BENCHMARK(BM_SmallObjects)->Unit(benchmark::kMillisecond);

void BM_ChatDocument(benchmark::State& state) {
  static const std::string text = chatDocument();
  measure(state, text);
}
BENCHMARK(BM_ChatDocument)->Unit(benchmark::kMillisecond);

void BM_LongString(benchmark::State& state) {
  static const std::string text = "\"" + std::string(kTarget, 'x') + "\"";
  measure(state, text);
}
BENCHMARK(BM_LongString)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pendrel

BENCHMARK_MAIN();
