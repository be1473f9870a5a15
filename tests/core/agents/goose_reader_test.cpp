// The Goose reader: the current layout against its golden file, the layout without accumulated columns, and unknown layouts.
#include "core/agents/goose_reader.h"

#include <gtest/gtest.h>

#include "tests/core/agents/reader_golden.h"
#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

using GooseReaderTest = test::DatabaseReaderTest<Harnesses::gooseEntries>;

TEST_F(GooseReaderTest, CurrentLayoutMatchesTheGoldenFile) {
  test::expectGoldenItems(read(test::fixtureText("goose", "sessions.sql")), "goose", "sessions");
}

TEST_F(GooseReaderTest, LayoutWithoutAccumulatedColumns) {
  const auto items = read(R"(
CREATE TABLE sessions (id TEXT PRIMARY KEY, working_dir TEXT, created_at TIMESTAMP, model_config_json TEXT,
                       input_tokens INTEGER, output_tokens INTEGER, total_tokens INTEGER);
INSERT INTO sessions VALUES ('s', '/srv/work', '2025-06-01T09:00:00Z', '{"model_name": "qwen3"}', 40, 2, 50);
)");
  EXPECT_EQ(test::entryColumns(items, {"id", "model", "input", "output", "reasoning", "session"}),
            std::vector<std::string>{R"(["harness:goose:s:session", "qwen3", 40, 10, 8, "s"])"});
  // Only the required columns: no tokens, so nothing.
  EXPECT_TRUE(read(R"(
CREATE TABLE sessions (id TEXT, model_config_json TEXT, created_at TEXT);
INSERT INTO sessions VALUES ('s', '{"model_name": "qwen3"}', '2025-06-01T09:00:00Z');
)").empty());
}

TEST_F(GooseReaderTest, UnknownLayoutsAreRefused) {
  for (const char* script : {"CREATE TABLE session (id, model_config_json, created_at);",
                             "CREATE TABLE sessions (id, model_config, created_at);"}) {
    EXPECT_EQ(test::errorMessage([&] { read(script); }), "Unrecognized Goose database schema") << script;
  }
}

}  // namespace
}  // namespace pendrel
