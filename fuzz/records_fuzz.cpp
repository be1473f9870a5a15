// Fuzz target: the streaming record reader, fed in random chunk sizes, must give what one whole-buffer read gives, as trees and as views.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/agents/log_records.h"
#include "core/engine/base/error.h"
#include "tests/support/chunked_source.h"

namespace {

struct Outcome {
  std::vector<std::string> records;
  std::int64_t ignored = 0;
  bool operator==(const Outcome&) const = default;
};

// The record rules applied to the whole content at once, line by line.
Outcome wholeRead(std::string_view content, std::size_t lineLimit) {
  Outcome outcome;
  std::size_t offset = 0;
  while (offset < content.size()) {
    const std::size_t feed = content.find('\n', offset);
    const bool ended = feed != std::string_view::npos;
    const std::size_t end = ended ? feed + 1 : content.size();
    const std::string_view line = content.substr(offset, end - offset);
    offset = end;
    if (line.size() - (ended ? 1 : 0) > lineLimit) {
      if (ended) ++outcome.ignored;
      continue;
    }
    try {
      const pendrel::JSON value = pendrel::JSON::parse(line);
      if (value.kind() == pendrel::JSON::Kind::object) outcome.records.push_back(value.pythonText(std::nullopt));
    } catch (const pendrel::EngineError&) {
      if (ended) ++outcome.ignored;
    }
  }
  return outcome;
}

}  // namespace

// Byte 0 picks the line limit (the real one, or 1 to 128 bytes so that long
// lines occur); byte 1 seeds the chunk sizes and picks the read size, small
// so that the buffer grows and moves; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t lineLimit = data[0] < 128 ? pendrel::Log::longestLine : data[0] - 127u;
  std::uint32_t state = data[1] * 2654435761u + 1;
  const std::string content(reinterpret_cast<const char*>(data) + 2, size - 2);

  const Outcome whole = wholeRead(content, lineLimit);
  for (const bool views : {false, true}) {
    auto source = std::make_unique<pendrel::test::ChunkedSource>(content, [&state] {
      state = state * 1103515245u + 12345u;
      return std::size_t{1} + (state >> 16) % 97;
    });
    pendrel::ImportStats stats;
    pendrel::Log::Records records(std::move(source), stats, lineLimit, 2 + data[1] % 61);
    Outcome streamed;
    if (views) {
      while (auto record = records.nextView()) streamed.records.push_back(record->json().pythonText(std::nullopt));
    } else {
      while (auto record = records.next()) streamed.records.push_back(record->pythonText(std::nullopt));
    }
    streamed.ignored = stats.ignoredLines;
    if (!(streamed == whole)) std::abort();
  }
  return 0;
}
