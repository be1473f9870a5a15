// Hostile lines in the JSON-lines harness logs: each reader gets what the record reader lets through and never throws for content.
#include <gtest/gtest.h>

#include "core/agents/copilot_reader.h"
#include "core/agents/dsh_reader.h"
#include "core/agents/grok_reader.h"
#include "core/agents/kimi_reader.h"
#include "core/agents/log_records.h"
#include "core/agents/openclaw_reader.h"
#include "core/agents/pi_reader.h"
#include "core/agents/qwen_reader.h"
#include "tests/core/agents/reader_golden.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

TEST(HarnessHostileLinesTest, EveryReaderSkipsWhatTheRecordReaderDrops) {
  struct Case {
    const char* name;
    FileSource::Reader read;
    const char* path;
    // Lines that give at least one row.
    std::string lines;
  };
  const Case cases[] = {
      {"pi", Harnesses::piEntries, "pi/s.jsonl",
       R"({"type": "message", "timestamp": 1751328000, "message": {"role": "assistant", "usage": {"output": 2}}})" "\n"},
      {"openclaw", Harnesses::openclawEntries, "openclaw/agents/a/sessions/s.jsonl",
       R"({"id": "m", "timestamp": 1751328000, "message": {"role": "assistant", "usage": {"output": 2}}})" "\n"},
      {"kimi", Harnesses::kimiEntries, "kimi/sessions/w/s/wire.jsonl",
       R"({"type": "usage.record", "usageScope": "turn", "time": 1751328000, "usage": {"output": 2}})" "\n"},
      {"qwen", Harnesses::qwenEntries, "qwen/projects/p/chats/s.jsonl",
       R"({"type": "assistant", "uuid": "u", "timestamp": 1751328000, "usageMetadata": {"candidatesTokenCount": 2}})" "\n"},
      {"copilot", Harnesses::copilotEntries, "copilot/session-state/s/events.jsonl",
       R"({"type": "session.usage_record", "id": "c", "timestamp": 1751328000, "data": {"usage": {"outputTokens": 2}}})" "\n"},
      {"grok", Harnesses::grokEntries, "grok/sessions/f/s/updates.jsonl",
       R"({"timestamp": 1751328000, "params": {"update": {"sessionUpdate": "turn_completed", "usage": {"outputTokens": 2}}}})" "\n"},
      {"dsh", Harnesses::dshEntries, "dsh/sessions/a/b/session.jsonl",
       R"({"type": "session", "id": "s", "createdAt": 1751328000})" "\n"
       R"({"type": "assistant/message", "seq": 1, "data": {"usage": {"outputTokens": 2}}})" "\n"},
  };
  // A line past the limit, then one of invalid UTF-8, JSON that is no object, and a cut-off last line.
  const std::string hostile = std::string(Log::longestLine + 1, 'x') + "\n" + "{\"a\": \"\xff\xfe\"}\n" +
                              "[1, 2]\n\"text\"\n" + "{\"type\": \"message\", \"message\": {\"ro";
  for (const Case& c : cases) {
    test::TempFolder folder;
    ImportStats cleanStats;
    const auto clean = c.read(folder.write(std::string("clean/") + c.path, c.lines), cleanStats);
    ASSERT_FALSE(clean.empty()) << c.name;
    ImportStats stats;
    std::vector<ImportItem> items;
    EXPECT_NO_THROW(items = c.read(folder.write(std::string("hostile/") + c.path, c.lines + hostile), stats)) << c.name;
    EXPECT_EQ(test::printedItems(items, folder / "hostile"), test::printedItems(clean, folder / "clean")) << c.name;
    EXPECT_EQ(stats.ignoredLines, 2) << c.name;
  }
}

}  // namespace
}  // namespace pendrel
