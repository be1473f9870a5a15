// The Cline task reader: both shapes against their golden files, and one table of cases over the two shapes.
#include "core/agents/cline_reader.h"

#include <gtest/gtest.h>

#include "tests/core/agents/reader_golden.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

TEST(ClineReaderTest, BothShapesMatchTheirGoldenFiles) {
  const std::pair<const char*, const char*> files[] = {{"tasks/t42/ui_messages.json", "task"},
                                                      {"sessions/abc/abc.messages.json", "session"}};
  for (const auto& [file, golden] : files) {
    ImportStats stats;
    test::expectGoldenItems(Harnesses::clineEntries(test::fixtureFolder("cline") + file, stats), "cline", golden);
  }
}

// A task request's text around its four counts, or a command-line message around its metrics.
std::string request(const std::string& message, const std::string& info) {
  return R"([{"type": "say", "say": "api_req_started", "ts": 1748800000000, )" + message + R"("text": ")" + info + "\"}]";
}
std::string cliMessage(const std::string& message, const std::string& metrics) {
  return R"({"messages": [{"role": "assistant", "ts": 1748800000000, )" + message + R"("metrics": )" + metrics + "}]}";
}

TEST(ClineReaderTest, TwoShapes) {
  const std::string counts = R"(\"tokensIn\": 10, \"tokensOut\": 2, \"cacheReads\": 3, \"cacheWrites\": 4)";
  const std::string model = R"("modelInfo": {"modelId": "m"}, )";
  const std::string cliModel = R"("modelInfo": {"id": "m"}, )";
  struct Case {
    const char* file;
    std::string document;
    // [id, session, input, cached, cache_write, output, recorded_usd] of each entry.
    std::vector<std::string> entries;
  };
  const std::vector<Case> cases = {
      {"t1/ui_messages.json", request(model, "{" + counts + "}"),
       {R"(["harness:cline:task:t1:1748800000000", "task:t1", 10, 3, 4, 2, null])"}},
      {"t1/ui_messages.json", request(model + R"("partial": false, )", "{" + counts + "}"),
       {R"(["harness:cline:task:t1:1748800000000", "task:t1", 10, 3, 4, 2, null])"}},
      {"t1/ui_messages.json", request(model + R"("partial": true, )", "{" + counts + "}"), {}},
      {"t1/ui_messages.json", request(model + R"("partial": 1, )", "{" + counts + "}"),
       {R"(["harness:cline:task:t1:1748800000000", "task:t1", 10, 3, 4, 2, null])"}},
      {"t1/ui_messages.json", request(model, R"({\"tokensIn\": 1200.0, \"tokensOut\": 2, \"cacheReads\": 3, \"cacheWrites\": 4})"), {}},
      {"t1/ui_messages.json", request(model, R"({\"tokensIn\": 10, \"tokensOut\": 2, \"cacheReads\": 3})"), {}},
      {"t1/ui_messages.json", request(R"("modelInfo": {"modelId": "uNKNOWN"}, )", "{" + counts + "}"), {}},
      {"t1/ui_messages.json", request(R"("modelInfo": {"modelId": " "}, )", "{" + counts + "}"), {}},
      {"t1/ui_messages.json", request(model, "not json"), {}},
      {"t1/ui_messages.json", request(model, "[1, 2]"), {}},
      {"t1/ui_messages.json", request(model, "{" + counts + R"(, \"id\": \"i\", \"cost\": 0.75})"),
       {R"(["harness:cline:task:t1:i", "task:t1", 10, 3, 4, 2, "0.75"])"}},
      {"t1/ui_messages.json",
       request(model, R"({\"tokensIn\": 0, \"tokensOut\": 0, \"cacheReads\": 0, \"cacheWrites\": 0, \"cost\": 1})"), {}},
      {"t1/ui_messages.json", R"({"type": "say"})", {}},
      {"s1/s1.messages.json",
       cliMessage(cliModel, R"({"inputTokens": 100, "outputTokens": 5, "cacheReadTokens": 70, "cacheWriteTokens": 20})"),
       {R"(["harness:cline:cli:s1:1748800000000", "cli:s1", 10, 70, 20, 5, null])"}},
      {"s1/s1.messages.json",
       cliMessage(cliModel, R"({"inputTokens": 100, "outputTokens": 5, "cacheReadTokens": 90, "cacheWriteTokens": 20})"),
       {}},
      {"s1/s1.messages.json",
       cliMessage(R"("modelInfo": {"id": "Unknown"}, )",
                  R"({"inputTokens": 100, "outputTokens": 5, "cacheReadTokens": 0, "cacheWriteTokens": 0})"),
       {}},
      {"s1/s1.messages.json",
       cliMessage(cliModel + R"("messageId": "q", )",
                  R"({"inputTokens": 9, "outputTokens": 5, "cacheReadTokens": 0, "cacheWriteTokens": 0.0})"),
       {}},
      {"s1/s1.messages.json",
       cliMessage(cliModel + R"("messageId": "q", )",
                  R"({"inputTokens": 9, "outputTokens": 0, "cacheReadTokens": 0, "cacheWriteTokens": 0, "cost": 0.5})"),
       {R"(["harness:cline:cli:s1:q", "cli:s1", 9, 0, 0, 0, "0.5"])"}},
      // The command-line shape by any other name; a task array under it has no "messages".
      {"s1/other.json", request(model, "{" + counts + "}"), {}},
      {"s1/s1.messages.json", R"({"messages": {"role": "assistant"}})", {}},
  };
  test::TempFolder folder;
  for (const Case& c : cases) {
    ImportStats stats;
    const auto items = Harnesses::clineEntries(folder.write(c.file, c.document), stats);
    EXPECT_EQ(test::entryColumns(items, {"id", "session", "input", "cached", "cache_write", "output", "recorded_usd"}),
              c.entries)
        << c.file << " " << c.document;
  }
}

TEST(ClineReaderTest, UnknownModelInAnyCase) {
  for (const char* model : {"unknown", "UNKNOWN", "Unknown", " unknown "}) {
    EXPECT_EQ(Harnesses::clineModel(JSON::object({{"id", model}}), "id"), std::nullopt) << model;
  }
  EXPECT_EQ(Harnesses::clineModel(JSON::object({{"id", " unknown-2 "}}), "id"), "unknown-2");
  EXPECT_EQ(Harnesses::clineModel(JSON::array(), "id"), std::nullopt);
}

}  // namespace
}  // namespace pendrel
