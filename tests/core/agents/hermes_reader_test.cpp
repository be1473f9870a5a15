// The Hermes Agent reader: the current layout against its golden file, the oldest layout, unknown layouts and the select list.
#include "core/agents/hermes_reader.h"

#include <gtest/gtest.h>

#include "core/engine/base/error.h"
#include "tests/core/agents/reader_golden.h"
#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

using HermesReaderTest = test::DatabaseReaderTest<Harnesses::hermesEntries>;

TEST_F(HermesReaderTest, CurrentLayoutMatchesTheGoldenFile) {
  test::expectGoldenItems(read(test::fixtureText("hermes", "state.sql")), "hermes", "state");
}

TEST_F(HermesReaderTest, OldestLayoutIsReadWithoutTokens) {
  // Only the three required columns: every row has zero tokens and no cost, so no entry.
  EXPECT_TRUE(read(R"(
CREATE TABLE sessions (id TEXT, model TEXT, started_at REAL);
INSERT INTO sessions VALUES ('a', 'gpt-5', 1748800000), ('b', 'gpt-5', 1748800001);
)").empty());
  // Any subset of the optional columns reads as far as it goes.
  EXPECT_EQ(test::entryColumns(read(R"(
CREATE TABLE sessions (id TEXT, model TEXT, started_at REAL, output_tokens INTEGER, billing_provider TEXT);
INSERT INTO sessions VALUES ('a', 'gpt-5', 1748800000, 12, 'OpenAI');
)"),
                                {"id", "model", "output", "reasoning", "recorded_usd", "folder"}),
            std::vector<std::string>{R"(["harness:hermes:a:session", "openai/gpt-5", 12, 0, null, null])"});
}

TEST_F(HermesReaderTest, UnknownLayoutsAreRefused) {
  for (const char* script : {"CREATE TABLE other (id, model, started_at);",
                             "CREATE TABLE sessions (id, model, start_time, input_tokens);", ""}) {
    EXPECT_EQ(test::errorMessage([&] { read(script); }), "Unrecognized Hermes database schema") << script;
  }
}

TEST_F(HermesReaderTest, SelectListOfOptionalColumns) {
  EXPECT_EQ(Harnesses::optionalColumns({"a"}, {"a", "b"}), "a, NULL AS b");
  EXPECT_EQ(Harnesses::optionalColumns({"a", "b"}, {"b", "a"}), "b, a");
  EXPECT_EQ(Harnesses::optionalColumns({"a"}, {}), "");
  EXPECT_EQ(Harnesses::optionalColumns({}, {"x"}), "NULL AS x");
}

}  // namespace
}  // namespace pendrel
