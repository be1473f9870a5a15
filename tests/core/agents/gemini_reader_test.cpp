// The Gemini CLI reader: golden items of hand-made chat files, and the token figures of replies and stats.
#include "core/agents/gemini_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/engine/base/error.h"
#include "tests/core/agents/reader_golden.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

TEST(GeminiReader, Fixtures) {
  // A session document: a repeated id keeps its first place; a reply without
  // id takes its place among distinct replies; empty tokens register a reply
  // without an entry.
  test::expectGoldenFile(Harnesses::geminiEntries, "gemini", "session.json", 0);
  // Replies win over the stats record; the last session id keys every entry.
  test::expectGoldenFile(Harnesses::geminiEntries, "gemini", "replies.jsonl", 1);
  // Only stats: one entry per model, then the stats' own figures.
  test::expectGoldenFile(Harnesses::geminiEntries, "gemini", "stats.jsonl", 0);
  // One message as the whole document: the id "0", a null total kept as 0.
  test::expectGoldenFile(Harnesses::geminiEntries, "gemini", "single.json", 0);
}

TEST(GeminiReader, HistoryLinesKeepTheirRowsInPlace) {
  struct Case {
    const char* what;
    // Every line has a time: a row needs one.
    const char* lines;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"stats before the first reply give no row",
       R"({"timestamp": 1717236000, "stats": {"input": 5}, "model": "m"}
{"type": "gemini", "timestamp": 1717236000, "id": "a", "model": "m", "tokens": {"output": 1}}
{"timestamp": 1717236000, "stats": {"input": 6}})",
       {R"(["harness:gemini:s:a", 1])"}},
      {"a repeated id keeps its first place and its last figures, or drops its row",
       R"({"type": "gemini", "timestamp": 1717236000, "id": "a", "model": "m", "tokens": {"output": 1}}
{"type": "gemini", "timestamp": 1717236000, "model": "m", "tokens": {"output": 2}}
{"type": "gemini", "timestamp": 1717236000, "id": "b", "model": "m", "tokens": {"output": 3}}
{"type": "gemini", "timestamp": 1717236000, "id": "a", "model": "m", "tokens": {"output": 4}}
{"type": "gemini", "timestamp": 1717236000, "id": "b", "model": "m", "tokens": {}}
{"type": "gemini", "timestamp": 1717236000, "model": "m", "tokens": {"output": 5}})",
       {R"(["harness:gemini:s:a", 4])", R"(["harness:gemini:s:1", 2])", R"(["harness:gemini:s:3", 5])"}},
      {"stats rows are numbered among all the other records",
       R"({"type": "user", "model": "m"}
{"timestamp": 1717236000, "stats": {"output": 7}}
{"timestamp": 1717236000, "stats": {"models": {"x": {"tokens": {"output": 8}}}}})",
       {R"(["harness:gemini:s:stats:1:m", 7])", R"(["harness:gemini:s:stats:2:x", 8])"}},
  };
  for (const Case& c : cases) {
    test::TempFolder folder;
    ImportStats stats;
    const std::string path = folder.write("chats/s.jsonl", c.lines);
    EXPECT_EQ(test::entryColumns(Harnesses::geminiEntries(path, stats), {"id", "output"}), c.rows) << c.what;
  }
}

TEST(GeminiReader, TokenFigures) {
  struct Case {
    const char* tokens;
    bool message;
    // input, cached, cache write, output; thoughts; total.
    std::array<std::int64_t, 4> counts;
    std::int64_t extra;
    std::int64_t total;
  };
  const Case cases[] = {
      // A stated total that counts the cached tokens inside input.
      {R"({"input": 100, "cached": 40, "output": 10, "thoughts": 5, "tool": 0, "total": 115})", true, {60, 40, 0, 10}, 5, 115},
      {R"({"input": 100, "cached": 40, "output": 10, "thoughts": 5, "tool": 0, "total": 155})", true, {100, 40, 0, 10}, 5, 155},
      {R"({"input": 100, "cached": 40, "output": 10, "tool": 5, "total": 115})", true, {65, 40, 0, 10}, 0, 115},
      {R"({"input": 100, "cached": 40, "output": 10})", true, {100, 40, 0, 10}, 0, 150},
      // Stats always take cached out of input, never below 0.
      {R"({"input": 100, "cached": 40})", false, {60, 40, 0, 0}, 0, 100},
      {R"({"input": 100, "cached": 150})", false, {0, 150, 0, 0}, 0, 150},
      // "total" over "total_tokens" in either order; a null "total" is 0, not recomputed.
      {R"({"total_tokens": 7, "total": 9, "input": 1})", true, {1, 0, 0, 0}, 0, 9},
      {R"({"total": 9, "total_tokens": 7, "input": 1})", true, {1, 0, 0, 0}, 0, 9},
      {R"({"total": null, "total_tokens": 7, "input": 1})", true, {1, 0, 0, 0}, 0, 0},
      {R"({"total_tokens": 7, "input": 1})", true, {1, 0, 0, 0}, 0, 7},
      // A string decides its category as 0; null passes on to the next key.
      {R"({"input": "5", "prompt": 8})", true, {0, 0, 0, 0}, 0, 0},
      {R"({"input": null, "prompt": 8, "candidates_tokens": 2, "reasoning_tokens": 1, "tool_tokens": 3})", false,
       {11, 0, 0, 2}, 1, 14},
      {R"({"input": 2.9, "output": -4})", true, {2, 0, 0, 0}, 0, 2},
  };
  for (const Case& c : cases) {
    const auto tokens = Harnesses::geminiTokens(JSON::parse(c.tokens), c.message);
    ASSERT_TRUE(tokens) << c.tokens;
    EXPECT_EQ(tokens->counts.array(), c.counts) << c.tokens;
    EXPECT_EQ(tokens->extra, c.extra) << c.tokens;
    EXPECT_EQ(tokens->total, c.total) << c.tokens;
  }
  for (const char* nothing : {"{}", "[1]", "5", "null"}) {
    EXPECT_FALSE(Harnesses::geminiTokens(JSON::parse(nothing), true)) << nothing;
  }
}

TEST(GeminiReader, StatsOfOneRecord) {
  const auto stats = Harnesses::geminiStats(
      JSON::parse(R"({"stats": {"models": {"b": {"tokens": {"input": 3}}, "a": {"tokens": {}}, "c": 5}}})"), "m");
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(stats[0].first, "b");
  // Without models, the stats' own figures under the current model, or "unknown".
  EXPECT_EQ(Harnesses::geminiStats(JSON::parse(R"({"stats": {"output": 1}})"), "m").at(0).first, "m");
  EXPECT_EQ(Harnesses::geminiStats(JSON::parse(R"({"stats": {"thoughts": 1}})"), std::nullopt).at(0).first,
            "unknown");
  EXPECT_TRUE(Harnesses::geminiStats(JSON::parse(R"({"stats": {"models": {}, "input": 0}})"), "m").empty());
  EXPECT_TRUE(Harnesses::geminiStats(JSON::parse(R"({"stats": {"tool_tokens": 0, "total": 4}})"), "m").empty());
}

TEST(GeminiReader, UnreadableFilesThrow) {
  test::TempFolder folder;
  ImportStats stats;
  const std::string broken = folder.write("chats/broken.json", "{\"messages\": [");
  EXPECT_THROW(Harnesses::geminiEntries(broken, stats), EngineError);
  EXPECT_THROW(Harnesses::geminiEntries(folder / "chats/missing.jsonl", stats), Log::FileError);
  EXPECT_THROW(Harnesses::geminiEntries(folder / "chats/missing.json", stats), Log::FileError);
}

}  // namespace
}  // namespace pendrel
