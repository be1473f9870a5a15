// The Kilo reader: integer, real and text session ids against the golden file, session keys, and optional and unknown layouts.
#include "core/agents/kilo_reader.h"

#include <gtest/gtest.h>

#include "tests/core/agents/reader_golden.h"
#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

using KiloReaderTest = test::DatabaseReaderTest<Harnesses::kiloEntries>;

TEST_F(KiloReaderTest, MixedSessionIdsMatchTheGoldenFile) {
  test::expectGoldenItems(read(test::fixtureText("kilo", "kilo.sql")), "kilo", "kilo");
}

TEST_F(KiloReaderTest, SessionKeys) {
  const std::pair<SQLValue, const char*> cases[] = {
      {SQLValue(12), "n:12"},
      {SQLValue(12.0), "n:12"},
      {SQLValue(-3.0), "n:-3"},
      {SQLValue("12"), "v:12"},
      {SQLValue(12.5), "v:12.5"},
      {SQLValue(8999999999999998.0), "n:8999999999999998"},
      {SQLValue(9e15), "v:9000000000000000.0"},
      {SQLValue(), "v:None"},
      {SQLValue(SQLValue::Blob{0x61}), "v:b'\\x61'"},
  };
  for (const auto& [value, key] : cases) EXPECT_EQ(Harnesses::sqlKey(value), key) << key;
}

TEST_F(KiloReaderTest, SessionTableIsOptional) {
  const std::string messages = R"(
CREATE TABLE message (id, session_id, data);
INSERT INTO message VALUES
  (1, 5, '{"role": "assistant", "time": {"created": 1748800000000}, "tokens": {"input": 1}}'),
  (2, 5, '{"role": "assistant", "path": {"cwd": "/srv/own"}, "time": {"created": 1748800000000}, "tokens": {"input": 1}}');
)";
  const std::vector<std::string> ownFolderOnly = {R"(["harness:kilo:1", null])", R"(["harness:kilo:2", "/srv/own"])"};
  EXPECT_EQ(test::entryColumns(read(messages), {"id", "folder"}), ownFolderOnly);
  // A session table without a directory column is no error.
  EXPECT_EQ(test::entryColumns(read(messages + "CREATE TABLE session (id, title); INSERT INTO session VALUES (5, 't');"),
                               {"id", "folder"}),
            ownFolderOnly);
  EXPECT_EQ(test::entryColumns(
                read(messages + "CREATE TABLE session (id, directory); INSERT INTO session VALUES (5, '/srv/a'), (5, '/srv/b');"),
                {"id", "folder"}),
            (std::vector<std::string>{R"(["harness:kilo:1", "/srv/b"])", R"(["harness:kilo:2", "/srv/own"])"}));
}

TEST_F(KiloReaderTest, UnknownLayoutsAreRefused) {
  for (const char* script : {"CREATE TABLE messages (id, session_id, data);", "CREATE TABLE message (id, session, data);"}) {
    EXPECT_EQ(test::errorMessage([&] { read(script); }), "Unrecognized Kilo database schema") << script;
  }
}

}  // namespace
}  // namespace pendrel
