// The Gemini CLI and DeepSeek Harness readers past their memory bound: the rows they hold until a file's end,
// kept in a temporary file, give the items that memory gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/agents/dsh_reader.h"
#include "core/agents/gemini_reader.h"
#include "core/agents/spill_database.h"
#include "tests/core/agents/reader_golden.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using Within = void (*)(const std::string&, ImportStats&, const ItemSink&, std::size_t);

// Replies with and without ids, ids repeated with other figures or with none, an id holding a NUL, stats
// before the first reply, and a last session id that changes every row's key.
std::string geminiHistory() {
  std::string text = R"({"timestamp": 1717236000, "stats": {"models": {"a": {"tokens": {"input": 5}}, "b": {"tokens": {"output": 2}}}}})" "\n";
  for (int n = 0; n < 400; ++n) {
    const std::string id = n % 3 == 0 ? "" : R"("id": "r)" + std::to_string(n % 97) + (n % 7 == 0 ? R"(\u0000x", )" : "\", ");
    const std::string tokens = n % 11 == 0 ? "{}" : R"({"input": )" + std::to_string(n) + R"(, "thoughts": 3})";
    text += R"({"type": "gemini", "timestamp": )" + std::to_string(1717236000 + n) + ", " + id +
            R"("model": "m)" + std::to_string(n % 5) + R"(", "tokens": )" + tokens + "}\n";
    if (n == 200) text += R"({"sessionId": "later"})" "\n";
  }
  return text;
}

// Only stats records, several models each: their rows are kept to the end.
std::string geminiStatsOnly() {
  std::string text;
  for (int n = 0; n < 300; ++n) {
    text += R"({"timestamp": 1717236000, "model": "m", "stats": {"models": {"x)" + std::to_string(n % 4) +
            R"(": {"tokens": {"output": )" + std::to_string(n + 1) + R"(}}, "y": {"tokens": {"input": 1}}}}})" "\n";
  }
  return text;
}

// A session whose inherited part ends after hundreds of rows, and more rows after it.
std::string dshLog(bool seeded) {
  std::string text = R"({"type": "session", "id": "s", "createdAt": 1751328000, "cwd": "/nonexistent-quillfen/p")" +
                     std::string(seeded ? R"(, "isSeeded": true})" : "}") + "\n";
  const auto answer = [&](int seq) {
    text += R"({"type": "assistant/message", "seq": )" + std::to_string(seq) + R"(, "time": )" +
            std::to_string(1751328000 + seq) + R"(, "data": {"usage": {"inputTokens": )" + std::to_string(seq) +
            R"(, "outputTokens": 1}}})" "\n";
  };
  for (int seq = 0; seq < 300; ++seq) {
    if (seq % 50 == 0) {
      text += R"({"type": "request/header", "data": {"header": {"config": {"model": "m)" + std::to_string(seq) +
              R"(", "provider": "p)" + std::to_string(seq % 3) + R"("}}}})" "\n";
    }
    answer(seq);
  }
  text += R"({"type": "session/end-seed", "data": {"inherited": true}})" "\n";
  for (int seq = 300; seq < 420; ++seq) answer(seq);
  return text;
}

class HarnessBoundedStateTest : public ::testing::Test {
 protected:
  std::string read(Within within, const std::string& path, std::size_t heldBytes) {
    ImportStats stats;
    return test::printedItems(collectItems([&](const ItemSink& sink) { within(path, stats, sink, heldBytes); }));
  }

  test::TempFolder folder_;
};

TEST_F(HarnessBoundedStateTest, RowsInTheTemporaryFileGiveTheItemsOfMemory) {
  const std::string fixtures = std::string(PENDREL_FIXTURES_DIR) + "/agents/";
  struct Case {
    const char* name;
    Within within;
    std::string path;
  };
  const Case cases[] = {
      {"gemini session document", Harnesses::geminiEntriesWithin, fixtures + "gemini/session.json"},
      {"gemini replies", Harnesses::geminiEntriesWithin, fixtures + "gemini/replies.jsonl"},
      {"gemini stats", Harnesses::geminiEntriesWithin, fixtures + "gemini/stats.jsonl"},
      {"gemini history", Harnesses::geminiEntriesWithin, folder_.write("chats/history.jsonl", geminiHistory())},
      {"gemini stats only", Harnesses::geminiEntriesWithin, folder_.write("chats/stats.jsonl", geminiStatsOnly())},
      {"dsh fixture", Harnesses::dshEntriesWithin, fixtures + "dsh/sessions/p/s1/session.v2.jsonl"},
      {"dsh seeded", Harnesses::dshEntriesWithin, folder_.write("sessions/a/seeded/session.jsonl", dshLog(true))},
      {"dsh not seeded", Harnesses::dshEntriesWithin, folder_.write("sessions/a/own/session.jsonl", dshLog(false))},
  };
  for (const Case& c : cases) {
    const std::string inMemory = read(c.within, c.path, AgentLogs::heldBytes);
    ASSERT_NE(inMemory, "[]") << c.name;
    // Nothing held, and a bound passed part way through.
    for (const std::size_t bound : {std::size_t{0}, std::size_t{2000}}) {
      EXPECT_EQ(read(c.within, c.path, bound), inMemory) << c.name << " held to " << bound;
    }
  }
}

}  // namespace
}  // namespace pendrel
