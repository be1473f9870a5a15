// The ZCode reader: the current layout against its golden file, the cache split and model prefixes, older and unknown layouts.
#include "core/agents/zcode_reader.h"

#include <gtest/gtest.h>

#include "tests/core/agents/reader_golden.h"
#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

using ZCodeReaderTest = test::DatabaseReaderTest<Harnesses::zcodeEntries>;

const char* currentLayout = R"(
CREATE TABLE session (id TEXT PRIMARY KEY, directory TEXT);
CREATE TABLE model_usage (id, session_id TEXT, started_at INTEGER, model_id TEXT, provider_id TEXT, status TEXT,
  input_tokens INTEGER, output_tokens INTEGER, cache_creation_input_tokens INTEGER, cache_read_input_tokens INTEGER,
  computed_total_tokens INTEGER);
)";

TEST_F(ZCodeReaderTest, CurrentLayoutMatchesTheGoldenFile) {
  test::expectGoldenItems(read(test::fixtureText("zcode", "db.sql")), "zcode", "db");
}

TEST_F(ZCodeReaderTest, CacheSplitAndModelPrefixes) {
  struct Case {
    const char* model;
    const char* provider;
    int input, reads, writes;
    // [model, input, cached, cache_write]
    const char* entry;
  };
  const Case cases[] = {
      {"m", "openai", 100, 150, 20, R"(["m", 0, 100, 0])"},
      {"m", "openai", 100, 30, 20, R"(["m", 50, 30, 20])"},
      {"m", "openai", 100, 0, 120, R"(["m", 0, 0, 100])"},
      {"GLM-4.6", nullptr, 1, 0, 0, R"(["z-ai/glm-4.6", 1, 0, 0])"},
      {"GLM-4.6", "", 1, 0, 0, R"(["z-ai/glm-4.6", 1, 0, 0])"},
      {"m", "ZAI", 1, 0, 0, R"(["z-ai/m", 1, 0, 0])"},
      {"Big-M", "my-zai-proxy", 1, 0, 0, R"(["z-ai/big-m", 1, 0, 0])"},
      {"glm-4.6", "openai", 1, 0, 0, R"(["glm-4.6", 1, 0, 0])"},
      {"gpt-5", nullptr, 1, 0, 0, R"(["gpt-5", 1, 0, 0])"},
      {"zai/GLM-4.6", "zai", 1, 0, 0, R"(["zai/GLM-4.6", 1, 0, 0])"},
  };
  std::string script = std::string(currentLayout) + "INSERT INTO model_usage VALUES ";
  std::vector<std::string> expected;
  int id = 0;
  for (const Case& c : cases) {
    if (id > 0) script += ", ";
    script += "(" + std::to_string(++id) + ", 's', 1748800000000, '" + c.model + "', " +
              (c.provider ? "'" + std::string(c.provider) + "'" : std::string("NULL")) + ", 'completed', " +
              std::to_string(c.input) + ", 0, " + std::to_string(c.writes) + ", " + std::to_string(c.reads) + ", 0)";
    expected.push_back(c.entry);
  }
  EXPECT_EQ(test::entryColumns(read(script + ";"), {"model", "input", "cached", "cache_write"}), expected);
}

TEST_F(ZCodeReaderTest, LayoutWithoutOptionalColumns) {
  // The total is input + output, so the top-up never adds output; the cache counts are 0.
  EXPECT_EQ(test::entryColumns(read(R"(
CREATE TABLE session (id TEXT PRIMARY KEY, directory TEXT);
CREATE TABLE model_usage (id TEXT, session_id TEXT, started_at INTEGER, model_id TEXT, status TEXT,
                          input_tokens INTEGER, output_tokens INTEGER);
INSERT INTO session VALUES ('s', '/srv/work');
INSERT INTO model_usage VALUES ('u', 's', 1748800000000, 'glm-4.6', 'completed', 40, 4);
)"),
                               {"id", "model", "session", "folder", "input", "cached", "cache_write", "output", "reasoning"}),
            std::vector<std::string>{R"(["harness:zcode:u", "z-ai/glm-4.6", "s", "/srv/work", 40, 0, 0, 4, 0])"});
}

TEST_F(ZCodeReaderTest, UnknownLayoutsAreRefused) {
  const char* usage =
      "CREATE TABLE model_usage (id, session_id, started_at, model_id, status, input_tokens, output_tokens);";
  for (const std::string& script : {std::string(usage), std::string(usage) + "CREATE TABLE session (id, title);",
                                   std::string("CREATE TABLE session (id, directory);") +
                                       "CREATE TABLE model_usage (id, session_id, started_at, model_id, input_tokens, "
                                       "output_tokens);"}) {
    EXPECT_EQ(test::errorMessage([&] { read(script); }), "Unrecognized ZCode database schema") << script;
  }
}

}  // namespace
}  // namespace pendrel
