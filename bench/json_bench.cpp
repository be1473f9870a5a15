// JSON parse and print speed on agent-log lines, with RapidJSON's DOM measured alongside.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <vector>

#include "bench/agent_log_lines.h"
#include "core/engine/json.h"

namespace pendrel {
namespace {

const std::vector<std::string>& lines() {
  static const std::vector<std::string> corpus = bench::agentLogLines(2000);
  return corpus;
}

std::int64_t totalBytes(const std::vector<std::string>& texts) {
  std::int64_t total = 0;
  for (const auto& text : texts) total += static_cast<std::int64_t>(text.size());
  return total;
}

void ParsePendrel(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& line : lines()) {
      JSON value = JSON::parse(line);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetBytesProcessed(state.iterations() * totalBytes(lines()));
}
BENCHMARK(ParsePendrel);

void ParseRapidJSON(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& line : lines()) {
      rapidjson::Document document;
      document.Parse(line.data(), line.size());
      if (document.HasParseError()) state.SkipWithError("RapidJSON refused a line");
      benchmark::DoNotOptimize(document);
    }
  }
  state.SetBytesProcessed(state.iterations() * totalBytes(lines()));
}
BENCHMARK(ParseRapidJSON);

// RapidJSON at its best: every document allocates from one reused buffer.
void ParseRapidJSONPooled(benchmark::State& state) {
  using Allocator = rapidjson::MemoryPoolAllocator<>;
  using Document = rapidjson::GenericDocument<rapidjson::UTF8<>, Allocator, Allocator>;
  std::vector<char> values(1 << 20);
  std::vector<char> stack(1 << 16);
  for (auto _ : state) {
    for (const auto& line : lines()) {
      Allocator valueAllocator(values.data(), values.size());
      Allocator stackAllocator(stack.data(), stack.size());
      Document document(&valueAllocator, 1024, &stackAllocator);
      document.Parse(line.data(), line.size());
      if (document.HasParseError()) state.SkipWithError("RapidJSON refused a line");
      benchmark::DoNotOptimize(document);
    }
  }
  state.SetBytesProcessed(state.iterations() * totalBytes(lines()));
}
BENCHMARK(ParseRapidJSONPooled);

void PrintPendrel(benchmark::State& state) {
  std::vector<JSON> values;
  for (const auto& line : lines()) values.push_back(JSON::parse(line));
  std::int64_t bytes = 0;
  for (auto _ : state) {
    for (const auto& value : values) {
      std::string text = value.pythonText(std::nullopt, false);
      bytes += static_cast<std::int64_t>(text.size());
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(PrintPendrel);

void PrintRapidJSON(benchmark::State& state) {
  std::vector<rapidjson::Document> documents(lines().size());
  for (std::size_t i = 0; i < lines().size(); ++i) documents[i].Parse(lines()[i].data(), lines()[i].size());
  std::int64_t bytes = 0;
  for (auto _ : state) {
    for (const auto& document : documents) {
      rapidjson::StringBuffer buffer;
      rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
      document.Accept(writer);
      std::string text(buffer.GetString(), buffer.GetSize());
      bytes += static_cast<std::int64_t>(text.size());
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(PrintRapidJSON);

}  // namespace
}  // namespace pendrel

BENCHMARK_MAIN();
