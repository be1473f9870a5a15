// A deterministic generator of agent-log-like JSON lines for the JSON benchmarks.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace pendrel::bench {

// Lines shaped like a coding agent's session log: nested message objects, long
// text with escapes and non-ASCII characters, ids, token counts and costs.
inline std::vector<std::string> agentLogLines(std::size_t count, std::uint64_t seed = 1) {
  std::mt19937_64 random(seed);
  const auto pick = [&](std::uint64_t n) { return random() % n; };
  const char* words[] = {"the",    "build",  "fails", "because", "ledger",  "schema", "needs",
                         "a",      "column", "for",   "rates",   "Zürich",  "naïve",  "→",
                         "tests",  "pass",   "now",   "\\n",     "\\\"ok\\\"", "\\t",  "café",
                         "refactor", "the", "parser", "😀",     "and",     "print",  "\\u00e9"};
  const auto text = [&](std::size_t wordCount) {
    std::string s;
    for (std::size_t i = 0; i < wordCount; ++i) {
      if (i) s += ' ';
      s += words[pick(std::size(words))];
    }
    return s;
  };
  const auto hexId = [&](std::size_t length) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s += "0123456789abcdef"[pick(16)];
    return s;
  };
  const char* models[] = {"claude-sonnet-4", "gpt-5-codex", "claude-opus-4-1", "gemini-2.5-pro"};
  const char* tools[] = {"Bash", "Read", "Edit", "Grep"};

  std::vector<std::string> lines;
  lines.reserve(count);
  for (std::size_t n = 0; n < count; ++n) {
    std::string line = "{\"type\":\"assistant\",\"uuid\":\"" + hexId(8) + "-" + hexId(4) + "-" +
                       hexId(4) + "-" + hexId(4) + "-" + hexId(12) + "\",\"timestamp\":\"2025-0" +
                       std::to_string(1 + pick(9)) + "-1" + std::to_string(pick(10)) + "T1" +
                       std::to_string(pick(10)) + ":3" + std::to_string(pick(10)) + ":0" +
                       std::to_string(pick(10)) + "." + std::to_string(100 + pick(900)) +
                       "Z\",\"sessionId\":\"" + hexId(32) +
                       "\",\"cwd\":\"/home/dev/src/quillfen/core\",\"isSidechain\":false,"
                       "\"parentUuid\":null,\"message\":{\"id\":\"msg_" + hexId(24) +
                       "\",\"model\":\"" + models[pick(4)] + "\",\"role\":\"assistant\",\"content\":[";
    const std::size_t parts = 1 + pick(3);
    for (std::size_t p = 0; p < parts; ++p) {
      if (p) line += ',';
      if (pick(2)) {
        line += "{\"type\":\"text\",\"text\":\"" + text(20 + pick(200)) + "\"}";
      } else {
        line += "{\"type\":\"tool_use\",\"id\":\"toolu_" + hexId(20) + "\",\"name\":\"" +
                tools[pick(4)] + "\",\"input\":{\"command\":\"" + text(5 + pick(30)) +
                "\",\"timeout\":" + std::to_string(1000 * pick(600)) + "}}";
      }
    }
    line += "],\"stop_reason\":null,\"usage\":{\"input_tokens\":" + std::to_string(pick(200000)) +
            ",\"output_tokens\":" + std::to_string(pick(20000)) +
            ",\"cache_creation_input_tokens\":" + std::to_string(pick(50000)) +
            ",\"cache_read_input_tokens\":" + std::to_string(pick(900000)) +
            ",\"service_tier\":\"standard\"}},\"costUSD\":" + std::to_string(pick(100000) / 1e5) +
            ",\"durationMs\":" + std::to_string(pick(120000)) + ",\"ratio\":" +
            std::to_string(static_cast<double>(pick(1000000)) / 7.0) + "}";
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace pendrel::bench
