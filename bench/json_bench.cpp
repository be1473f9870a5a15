// JSON parse and print speed on agent-log lines, with RapidJSON's DOM measured alongside.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <vector>

#include "bench/agent_log_lines.h"
#include "core/engine/base/json.h"

namespace pendrel {
namespace {

const std::vector<std::string>& lines() {
  static const std::vector<std::string> corpus = bench::agentLogLines(2000);
  return corpus;
}

// Parses every line once per iteration; throughput counts the input bytes.
template <typename Parse>
void parseLines(benchmark::State& state, Parse parse) {
  std::int64_t bytes = 0;
  for (const auto& line : lines()) bytes += static_cast<std::int64_t>(line.size());
  for (auto _ : state) {
    for (const auto& line : lines()) parse(line);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

// Prints every document once per iteration; throughput counts the output bytes.
template <typename Document, typename Print>
void printDocuments(benchmark::State& state, const std::vector<Document>& documents, Print print) {
  std::int64_t bytes = 0;
  for (auto _ : state) {
    for (const auto& document : documents) {
      std::string text = print(document);
      bytes += static_cast<std::int64_t>(text.size());
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetBytesProcessed(bytes);
}

template <typename Document>
void checkParsed(benchmark::State& state, const Document& document) {
  if (document.HasParseError()) state.SkipWithError("RapidJSON refused a line");
}

void ParsePendrel(benchmark::State& state) {
  parseLines(state, [](const std::string& line) {
    JSON value = JSON::parse(line);
    benchmark::DoNotOptimize(value);
  });
}
BENCHMARK(ParsePendrel);

void ParseRapidJSON(benchmark::State& state) {
  parseLines(state, [&](const std::string& line) {
    rapidjson::Document document;
    document.Parse(line.data(), line.size());
    checkParsed(state, document);
    benchmark::DoNotOptimize(document);
  });
}
BENCHMARK(ParseRapidJSON);

// RapidJSON at its best: every document allocates from one reused buffer.
void ParseRapidJSONPooled(benchmark::State& state) {
  using Allocator = rapidjson::MemoryPoolAllocator<>;
  using Document = rapidjson::GenericDocument<rapidjson::UTF8<>, Allocator, Allocator>;
  std::vector<char> values(1 << 20);
  std::vector<char> stack(1 << 16);
  parseLines(state, [&](const std::string& line) {
    Allocator valueAllocator(values.data(), values.size());
    Allocator stackAllocator(stack.data(), stack.size());
    Document document(&valueAllocator, 1024, &stackAllocator);
    document.Parse(line.data(), line.size());
    checkParsed(state, document);
    benchmark::DoNotOptimize(document);
  });
}
BENCHMARK(ParseRapidJSONPooled);

void PrintPendrel(benchmark::State& state) {
  std::vector<JSON> values;
  for (const auto& line : lines()) values.push_back(JSON::parse(line));
  printDocuments(state, values, [](const JSON& value) { return value.pythonText(std::nullopt, false); });
}
BENCHMARK(PrintPendrel);

void PrintRapidJSON(benchmark::State& state) {
  std::vector<rapidjson::Document> documents(lines().size());
  for (std::size_t i = 0; i < lines().size(); ++i) {
    documents[i].Parse(lines()[i].data(), lines()[i].size());
    checkParsed(state, documents[i]);
  }
  printDocuments(state, documents, [](const rapidjson::Document& document) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
  });
}
BENCHMARK(PrintRapidJSON);

}  // namespace
}  // namespace pendrel

BENCHMARK_MAIN();
