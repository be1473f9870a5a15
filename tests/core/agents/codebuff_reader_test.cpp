// The Codebuff chat reader: a chat against its golden file, usage shapes, chat-folder names, digest keys and the root name.
#include "core/agents/codebuff_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "tests/core/agents/reader_golden.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

const std::string chatFile = "projects/ledger/chats/2025-06-01T12-30-45.000Z/chat-messages.json";

TEST(CodebuffReaderTest, ChatMatchesTheGoldenFile) {
  ImportStats stats;
  test::expectGoldenItems(Harnesses::codebuffEntries(test::fixtureFolder("codebuff") + "manicode/" + chatFile, stats),
                          "codebuff", "chat");
}

TEST(CodebuffReaderTest, UsageShapes) {
  struct Case {
    const char* usage;
    // input, cached, cache write, output, total; nothing when no usage is read.
    std::optional<std::array<std::int64_t, 5>> figures;
    std::optional<std::string> model;
  };
  const Case cases[] = {
      {"{}", std::nullopt, std::nullopt},
      {"[1]", std::nullopt, std::nullopt},
      {R"({"prompt_tokens": 1000, "prompt_tokens_details": {"cached_tokens": 300}})",
       std::array<std::int64_t, 5>{700, 300, 0, 0, 0}, std::nullopt},
      {R"({"prompt_tokens": 1000, "prompt_tokens_details": {"cached_tokens": 300}, "cacheReadInputTokens": 200})",
       std::array<std::int64_t, 5>{1000, 300, 0, 0, 0}, std::nullopt},
      {R"({"inputTokens": 20, "promptTokensDetails": {"cachedTokens": 50}, "prompt_tokens_details": {"cached_tokens": 40}})",
       std::array<std::int64_t, 5>{0, 50, 0, 0, 0}, std::nullopt},
      {R"({"inputTokens": null, "input_tokens": 5, "cache_read_input_tokens": 4, "output_tokens": 3})",
       std::array<std::int64_t, 5>{5, 4, 0, 3, 0}, std::nullopt},
      // A text stops the walk over the keys with 0.
      {R"({"inputTokens": "7", "input_tokens": 5, "completionTokens": 2.9})", std::array<std::int64_t, 5>{0, 0, 0, 2, 0},
       std::nullopt},
      {R"({"cached_tokens_created": 9, "total": 12, "model": " m "})", std::array<std::int64_t, 5>{0, 0, 9, 0, 12}, "m"},
      {R"({"cacheCreationTokens": 1, "cache_creation_input_tokens": 8, "totalTokens": 3, "total": 12})",
       std::array<std::int64_t, 5>{0, 0, 8, 0, 3}, std::nullopt},
      {R"({"outputTokens": 0})", std::array<std::int64_t, 5>{0, 0, 0, 0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto found = Harnesses::codebuffUsage(JSON::parse(c.usage));
    ASSERT_EQ(found.has_value(), c.figures.has_value()) << c.usage;
    if (!found) continue;
    const auto& [usage, model] = *found;
    const std::array<std::int64_t, 5> figures = {usage.counts.input, usage.counts.cached, usage.counts.cacheWrite,
                                                 usage.counts.output, usage.total};
    EXPECT_EQ(figures, *c.figures) << c.usage;
    EXPECT_EQ(model, c.model) << c.usage;
  }
  EXPECT_EQ(Harnesses::codebuffUsage(JSON::parse(R"({"inputTokens": 1, "total": 2})"))->first.json().pythonText(std::nullopt),
            R"({"input": 1, "cached": 0, "cache_write": 0, "output": 0, "total": 2})");
}

TEST(CodebuffReaderTest, ChatFolderNames) {
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"2025-06-01T12-30-45.000Z", 1748781045000},
      {"2025-06-01T12:30:45Z", 1748781045000},
      {"2025-06-01T12-30-45Z", 1748781045000},
      {"2025-06-01T", std::nullopt},
      {"T12-30-45Z", std::nullopt},
      {"chat-1", std::nullopt},
      {"2025-06-01t12-30-45Z", std::nullopt},
      {"2025-06-01T12-30-45-99", std::nullopt},
  };
  for (const auto& [name, start] : cases) EXPECT_EQ(Harnesses::codebuffChatStart(name), start) << name;
}

// Keys without a message id: a digest of position, time, model and usage.
TEST(CodebuffReaderTest, DigestKeysAndChatStart) {
  test::TempFolder folder;
  const auto read = [&](const std::string& messages) {
    ImportStats stats;
    return Harnesses::codebuffEntries(folder.write("root/" + chatFile, "[" + messages + "]"), stats);
  };
  const std::string plain = R"({"role": "ai", "metadata": {"usage": {"inputTokens": 5}}})";
  const auto keys = test::entryIDs(read(plain + ", " + plain));
  ASSERT_EQ(keys.size(), 2u);
  const std::string prefix = "harness:codebuff:root/ledger/2025-06-01T12-30-45.000Z:";
  for (const std::string& key : keys) {
    ASSERT_TRUE(key.starts_with(prefix)) << key;
    EXPECT_EQ(key.size(), prefix.size() + 20) << key;
  }
  EXPECT_NE(keys[0], keys[1]);
  const std::string variants[] = {
      R"({"role": "ai", "timestamp": 1748781100, "metadata": {"usage": {"inputTokens": 5}}})",
      R"({"role": "ai", "metadata": {"model": "m", "usage": {"inputTokens": 5}}})",
      R"({"role": "ai", "metadata": {"usage": {"inputTokens": 6}}})",
  };
  for (const std::string& variant : variants) EXPECT_NE(test::entryIDs(read(variant)), test::entryIDs(read(plain)));
  EXPECT_EQ(test::entryIDs(read(plain)), test::entryIDs(read(plain)));
  // The chat start stands in only for a missing time.
  EXPECT_EQ(test::entryColumns(read(plain + ", " + variants[0]), {"at"}),
            (std::vector<std::string>{"[1748781045000]", "[1748781100000]"}));
  // Roots of another kind yield nothing.
  EXPECT_EQ(read(plain).size(), 1u);
  ImportStats stats;
  EXPECT_TRUE(Harnesses::codebuffEntries(folder.write("root/" + chatFile, R"({"messages": [1]})"), stats).empty());
}

TEST(CodebuffReaderTest, RootWithoutANameIsManicode) {
  test::TempFolder folder;
  folder.write(chatFile, R"([{"role": "ai", "id": "x", "metadata": {"usage": {"inputTokens": 5}}}])");
  // A path relative to the current folder stands for a chat under "/", whose name is empty.
  const std::string before = std::filesystem::current_path();
  ASSERT_EQ(::chdir(folder.path().c_str()), 0);
  ImportStats stats;
  const auto ids = test::entryIDs(Harnesses::codebuffEntries(chatFile, stats));
  ASSERT_EQ(::chdir(before.c_str()), 0);
  EXPECT_EQ(ids, std::vector<std::string>{"harness:codebuff:manicode/ledger/2025-06-01T12-30-45.000Z:x"});
}

}  // namespace
}  // namespace pendrel
