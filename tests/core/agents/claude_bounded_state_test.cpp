// The Claude Code reader past its memory bound: the state kept in a temporary file gives the items memory gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/agents/claude_reader.h"
#include "core/agents/spill_database.h"
#include "tests/core/agents/reader_golden.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// A moment of 2025-03-01 given in seconds after midnight.
std::string stamp(int seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "2025-03-01T%02d:%02d:%02d.000Z", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

std::string assistant(int seconds, const std::string& members, const std::string& usage) {
  return R"({"type": "assistant", "timestamp": ")" + stamp(seconds) + "\", " + members + R"(, "message": {)" + usage +
         "}}\n";
}

// Every merge rule, with copies out of their time order.
const std::string merges =
    R"({"type": "api-request", "id": "start-1", "timestamp": ")" + stamp(100) + "\"}\n" +
    assistant(110, R"("requestId": "r1", "sessionId": "s", "cwd": "/nonexistent-quillfen/a", "isSidechain": true)",
              R"("id": "msg_1", "model": "claude-sonnet-4", "usage": {"input_tokens": 5, "output_tokens": 1})") +
    assistant(105, R"("requestId": "r1", "sessionId": "s", "costUSD": 0.25, "requestRef": "start-1")",
              R"("id": "msg_1b", "model": "other", "usage": {"input_tokens": 2, "output_tokens": 9, "speed": "fast"})") +
    R"({"type": "api-request", "id": "start-1", "timestamp": ")" + stamp(102) + "\"}\n" +
    assistant(108, R"("requestId": "r1", "isSidechain": true, "costUSD": 3, "requestRef": "start-1")",
              R"("model": "m", "usage": {"input_tokens": 7, "cache_read_input_tokens": 4, "speed": "slow"})") +
    assistant(200, R"("requestId": "r2", "isSidechain": true, "advisorModel": "adv")",
              R"("id": "x", "usage": {"output_tokens": 1, "iterations": [{"type": "advisor_message", "input_tokens": 3},)"
              R"( {"type": "advisor_message", "output_tokens": 4, "model": "own"}]})") +
    assistant(210, R"("requestId": "r2", "isSidechain": true, "costUSD": -1, "advisorModel": "adv2")",
              R"("usage": {"output_tokens": 2, "iterations": [{"type": "advisor_message", "input_tokens": 30}]})") +
    assistant(220, R"("requestId": "r3\u0000a", "requestRef": "no-such-start")",
              R"("id": "resp_3", "usage": {"input_tokens": 1}, "model": "claude-haiku")") +
    assistant(230, R"("requestId": "r3\u0000b", "gitBranch": "feature/qf-7-x")", R"("usage": {"input_tokens": 2})") +
    assistant(240, R"("requestId": "r1", "isSidechain": true, "cwd": "/nonexistent-quillfen/b")",
              R"("usage": {"input_tokens": 1, "output_tokens_details": {"thinking_tokens": 6}})");

// No request starts: spans over moments of several sessions, turns and ties.
const std::string spans =
    R"({"type": "user", "timestamp": ")" + stamp(0) + R"(", "message": {"content": "go"}})" + "\n" +
    assistant(50, R"("requestId": "a", "sessionId": "one", "cwd": "/nonexistent-quillfen/a")",
              R"("model": "m1", "usage": {"input_tokens": 1}})") +
    assistant(50, R"("requestId": "b", "sessionId": "two")", R"("model": "m2", "usage": {"input_tokens": 1}})") +
    assistant(30, R"("requestId": "c", "sessionId": "one")", R"("usage": {"input_tokens": 1}})") +
    R"({"type": "user", "timestamp": ")" + stamp(60) + R"(", "message": {"content": "again"}})" + "\n" +
    assistant(900, R"("requestId": "d", "sessionId": "two", "gitBranch": "b")", R"("usage": {"input_tokens": 1}})") +
    assistant(1000, R"("requestId": "e", "sessionId": "two", "isSidechain": true)", R"("usage": {"output_tokens": 1}})") +
    assistant(1100, R"("requestId": "d", "sessionId": "one")", R"("model": "m1", "usage": {"input_tokens": 1}})") +
    R"({"type": "user", "timestamp": ")" + stamp(1101) + R"(", "message": {"content": [{"type": "tool_result"}]}})" +
    "\n";

// A new request, folder, branch, model and request start in every record,
// each with an advisor call, as a hostile file has them.
std::string changingEverything(bool starts) {
  std::string text;
  for (int n = 0; n < 300; ++n) {
    const std::string id = std::to_string(n);
    if (starts) text += R"({"type": "api-request", "id": "s)" + id + R"(", "timestamp": ")" + stamp(n * 7) + "\"}\n";
    text += assistant((n * 7919) % 3000,
                      R"("requestId": "r)" + std::to_string(n % 211) + R"(", "sessionId": "s)" + std::to_string(n % 3) +
                          R"(", "cwd": "/nonexistent-quillfen/)" + id + R"(", "gitBranch": "qf-)" + id +
                          R"(", "requestRef": "s)" + std::to_string(n / 2) + "\"",
                      R"("id": "msg_)" + id + R"(", "model": "m)" + id + R"(", "usage": {"input_tokens": )" +
                          std::to_string(n % 17 + 1) + R"(, "iterations": [{"type": "advisor_message", "input_tokens": )" +
                          id + "}]}");
    if (n % 5 == 0) text += R"({"type": "user", "timestamp": ")" + stamp(n * 11) + R"(", "message": {"content": "x"}})" + "\n";
  }
  return text;
}

class ClaudeBoundedStateTest : public ::testing::Test {
 protected:
  std::vector<ImportItem> read(const std::string& transcript, std::size_t heldBytes) {
    const std::string path = folder_.write("t" + std::to_string(++made_) + ".jsonl", transcript);
    ImportStats stats;
    auto records = Log::records(path, stats, &AgentLogs::claudeKeys());
    return AgentLogs::claudeEntriesWithin(records, "file", heldBytes);
  }

  test::TempFolder folder_;
  int made_ = 0;
};

TEST_F(ClaudeBoundedStateTest, StateInTheTemporaryFileGivesTheItemsOfMemory) {
  const std::pair<std::string, std::string> transcripts[] = {
      {"merges", merges},
      {"spans", spans},
      {"hostile with starts", changingEverything(true)},
      {"hostile without starts", changingEverything(false)},
      {"fixture requests", test::fixtureText("claude", "requests.jsonl")},
      {"fixture session", test::fixtureText("claude", "session.jsonl")},
  };
  // Nothing held, a bound passed part way through, and the default.
  for (const auto& [name, transcript] : transcripts) {
    const std::string inMemory = test::printedItems(read(transcript, AgentLogs::heldBytes));
    for (const std::size_t bound : {std::size_t{0}, std::size_t{3000}, std::size_t{20000}}) {
      EXPECT_EQ(test::printedItems(read(transcript, bound)), inMemory) << name << " held to " << bound;
    }
  }
}

TEST_F(ClaudeBoundedStateTest, MergesHoldInMemoryAndInTheFile) {
  const std::vector<std::string> expected = {
      R"(["claude:r1:runtime", 1740787302000, 138000, 0, null, null, 0, null, "/nonexistent-quillfen/a", "claude-sonnet-4"])",
      R"(["claude:r1:usage", 1740787310000, null, 7, "fast", "0.25", 0, "msg_1", "/nonexistent-quillfen/a", "claude-sonnet-4"])",
      R"(["claude:r2:usage", 1740787400000, null, 0, null, null, 1, null, null, null])",
      R"(["claude:r3\u0000a:usage", 1740787420000, null, 1, null, null, 0, "resp_3", null, "claude-haiku"])",
      R"(["claude:r3\u0000b:usage", 1740787430000, null, 2, null, null, 0, null, null, null])",
      R"(["claude:r2:advisor:0:usage", 1740787410000, null, 30, null, null, 1, null, null, "adv2"])",
      R"(["claude:r2:advisor:1:usage", 1740787400000, null, 0, null, null, 1, null, null, "own"])",
  };
  for (const std::size_t bound : {std::size_t{0}, std::size_t{1000}, AgentLogs::heldBytes}) {
    EXPECT_EQ(test::entryColumns(read(merges, bound), {"id", "at", "millis", "input", "tier", "recorded_usd", "replica",
                                                       "dedupe_key", "folder", "model"}),
              expected)
        << "held to " << bound;
  }
}

// The links of this process's open files that spill files make.
std::vector<std::string> openTemporaryFiles() {
  std::vector<std::string> names;
  for (const auto& link : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(link.path(), error).string();
    if (!error && target.starts_with(AgentLogs::spillFolder() + "/")) names.push_back(target);
  }
  return names;
}

TEST(SpillDatabaseTest, ItsFileIsUnlinkedWhileOpenAndClosedWithIt) {
  const auto before = openTemporaryFiles();
  try {
    AgentLogs::SpillDatabase spill;
    // More than the pages it caches, so the file is really written.
    for (int n = 0; n < 4000; ++n) spill.intern(std::string(1000, static_cast<char>('a' + n % 26)) + std::to_string(n));
    const auto open = openTemporaryFiles();
    ASSERT_EQ(open.size(), before.size() + 1);
    for (const std::string& name : open) EXPECT_TRUE(name.ends_with(" (deleted)")) << name;
    throw std::runtime_error("stopped");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(openTemporaryFiles(), before);
}

TEST(SpillDatabaseTest, InternKeepsEveryByte) {
  AgentLogs::SpillDatabase spill;
  const std::string values[] = {std::string("a\0b", 3), std::string("a\0c", 3), "a", ""};
  std::vector<std::int64_t> numbers;
  for (const std::string& value : values) numbers.push_back(spill.intern(value));
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    EXPECT_EQ(spill.intern(values[i]), numbers[i]);
    EXPECT_EQ(spill.interned(numbers[i]), values[i]);
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(numbers[i], numbers[j]);
  }
}

}  // namespace
}  // namespace pendrel
