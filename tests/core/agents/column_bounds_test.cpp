// Column bounds: each agent database reader leaves out an id, a name or a folder past what an agent writes, names the database and the row, and reads the rest; documents stay within the read budget.
#include "core/agents/column_bounds.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/agents/goose_reader.h"
#include "core/agents/hermes_reader.h"
#include "core/agents/kilo_reader.h"
#include "core/agents/log_files.h"
#include "core/agents/openclaw_reader.h"
#include "core/agents/opencode_reader.h"
#include "core/agents/read_budget.h"
#include "core/agents/zcode_reader.h"
#include "tests/core/agents/reader_golden.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// SQL texts one byte past each bound, and a folder right at its bound.
const std::string longName = "printf('%.*c', 4097, 'n')";
const std::string longFolder = "('/' || printf('%.*c', 4095, 'd'))";
const std::string fullFolder = "('/' || printf('%.*c', 4094, 'd'))";
const std::string namePast = " of 4097 bytes, more than the 4096 bytes read from one name";
const std::string folderPast = " of 4096 bytes, more than the 4095 bytes read from one folder";

using Reader = std::function<std::vector<ImportItem>(const std::string&, ImportStats&)>;

std::vector<ImportItem> openCodeRead(const std::string& path, ImportStats& stats) {
  return AgentLogs::openCodeEntries(path, 0, stats.sourceErrors);
}

const std::string kiloTables =
    "CREATE TABLE session (id, directory); CREATE TABLE message (id, session_id, data);"
    "INSERT INTO message VALUES ('m1', 1, '{\"role\": \"assistant\", \"time\": {\"created\": 1748800000000}, "
    "\"tokens\": {\"input\": 1}}'), ('m2', 2, '{\"role\": \"assistant\", \"time\": {\"created\": 1748800000000}, "
    "\"tokens\": {\"input\": 2}}');";
const std::string openCodeTables =
    "CREATE TABLE session (id TEXT PRIMARY KEY, directory TEXT, time_created INTEGER);"
    "CREATE TABLE message (id TEXT PRIMARY KEY, session_id TEXT, time_created INTEGER, data TEXT);";
std::string openCodeMessage(const std::string& id, const std::string& session) {
  return "INSERT INTO message VALUES (" + id + ", " + session +
         ", 2000, '{\"role\": \"assistant\", \"modelID\": \"gpt-5\", \"tokens\": {\"input\": 3}}');";
}
const std::string hermesTable = "CREATE TABLE sessions (id TEXT, model TEXT, started_at REAL, input_tokens INTEGER, cwd TEXT);";
const std::string gooseTable =
    "CREATE TABLE sessions (id TEXT, working_dir TEXT, created_at TEXT, model_config_json TEXT, input_tokens INTEGER);";
const std::string zcodeTables =
    "CREATE TABLE session (id TEXT PRIMARY KEY, directory TEXT);"
    "CREATE TABLE model_usage (id, session_id TEXT, started_at INTEGER, model_id TEXT, status TEXT, input_tokens "
    "INTEGER, output_tokens INTEGER);";
std::string zcodeUsage(const std::string& id, const std::string& session, const std::string& model) {
  return "INSERT INTO model_usage VALUES (" + id + ", " + session + ", 1748800000000, " + model +
         ", 'completed', 5, 1);";
}
const std::string openclawTable = "CREATE TABLE transcript_events (session_id TEXT, seq INTEGER, event_json, created_at);";
std::string openclawEvent(const std::string& session, const std::string& id) {
  return "INSERT INTO transcript_events VALUES (" + session + ", 1, '{\"type\": \"message\", \"id\": \"" + id +
         "\", \"message\": {\"role\": \"assistant\", \"usage\": {\"input\": 40, \"output\": 4}}}', "
         "'2025-05-01T12:00:00Z');";
}

TEST(ColumnBounds, EachShapeIsLeftOutWithItsDatabaseAndRowNamed) {
  struct Case {
    const char* name;
    Reader reader;
    std::string file;
    std::string script;
    std::vector<std::string> columns;
    std::vector<std::string> entries;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"a Kilo session folder past a path is left out of its messages", Harnesses::kiloEntries, "kilo.db",
       kiloTables + "INSERT INTO session VALUES (1, " + longFolder + "), (2, " + fullFolder + ");",
       {"id", "folder"},
       {R"(["harness:kilo:m1", null])", "[\"harness:kilo:m2\", \"/" + std::string(4094, 'd') + "\"]"},
       {"kilo.db: session 1: directory" + folderPast}},
      {"a Kilo session id of kilobytes names its row by rowid", Harnesses::kiloEntries, "kilo.db",
       kiloTables + "INSERT INTO session VALUES (" + longName + ", '/srv/a'), (2, '/srv/b');",
       {"id", "folder"},
       {R"(["harness:kilo:m1", null])", R"(["harness:kilo:m2", "/srv/b"])"},
       {"kilo.db: session at rowid 1: id" + namePast}},
      {"a Kilo message with a session id of kilobytes is left out", Harnesses::kiloEntries, "kilo.db",
       "CREATE TABLE message (id, session_id, data); INSERT INTO message VALUES ('m1', " + longName +
           ", '{\"role\": \"assistant\", \"time\": {\"created\": 1748800000000}, \"tokens\": {\"input\": 1}}'), "
           "('m2', 2, '{\"role\": \"assistant\", \"time\": {\"created\": 1748800000000}, \"tokens\": {\"input\": 2}}');",
       {"id", "input"},
       {R"(["harness:kilo:m2", 2])"},
       {"kilo.db: message m1: session_id" + namePast}},
      {"an OpenCode session folder past a path is left out, said once", openCodeRead, "opencode.db",
       openCodeTables + "INSERT INTO session VALUES ('s1', " + longFolder + ", 1000), ('s2', '/srv/b', 1000);" +
           openCodeMessage("'a1'", "'s1'") + openCodeMessage("'a2'", "'s1'") + openCodeMessage("'b1'", "'s2'"),
       {"id", "folder"},
       {R"(["harness:opencode:a1", null])", R"(["harness:opencode:a2", null])",
        R"(["harness:opencode:b1", "/srv/b"])"},
       {"session s1: directory" + folderPast}},
      {"an OpenCode message with an id of kilobytes is left out", openCodeRead, "opencode.db",
       openCodeTables + "INSERT INTO session VALUES ('s1', '/srv/a', 1000);" + openCodeMessage(longName, "'s1'") +
           openCodeMessage("'a2'", "'s1'"),
       {"id", "folder"},
       {R"(["harness:opencode:a2", "/srv/a"])"},
       {"message at rowid 1: id" + namePast}},
      {"a Hermes model of kilobytes leaves its session out", Harnesses::hermesEntries, "state.db",
       hermesTable + "INSERT INTO sessions VALUES ('a', " + longName + ", 1748800000, 5, '/srv/a'), "
                     "('b', 'gpt-5', 1748800000, 6, '/srv/b');",
       {"id", "model", "folder"},
       {R"(["harness:hermes:b:session", "gpt-5", "/srv/b"])"},
       {"state.db: session a: model" + namePast}},
      {"a Hermes folder past a path is left out of its session", Harnesses::hermesEntries, "state.db",
       hermesTable + "INSERT INTO sessions VALUES ('a', 'gpt-5', 1748800000, 5, " + longFolder + ");",
       {"id", "folder"},
       {R"(["harness:hermes:a:session", null])"},
       {"state.db: session a: cwd" + folderPast}},
      {"a Goose model name of kilobytes in its configuration leaves its session out", Harnesses::gooseEntries,
       "sessions.db",
       gooseTable + "INSERT INTO sessions VALUES ('a', '/srv/a', '2025-06-01T09:00:00Z', '{\"model_name\": \"' || " +
           longName + " || '\"}', 5), ('b', " + longFolder + ", '2025-06-01T09:00:00Z', '{\"model_name\": \"qwen3\"}', 6);",
       {"id", "model", "folder"},
       {R"(["harness:goose:b:session", "qwen3", null])"},
       {"sessions.db: session a: model_name" + namePast, "sessions.db: session b: working_dir" + folderPast}},
      {"a ZCode model id of kilobytes leaves its call out and a long folder is left out", Harnesses::zcodeEntries,
       "db.sqlite",
       zcodeTables + "INSERT INTO session VALUES ('s1', " + longFolder + ");" + zcodeUsage("'u1'", "'s1'", longName) +
           zcodeUsage("'u2'", "'s1'", "'glm-4'"),
       {"id", "model", "folder"},
       {R"(["harness:zcode:u2", "z-ai/glm-4", null])"},
       {"db.sqlite: model_usage u1: model_id" + namePast, "db.sqlite: model_usage u2: directory" + folderPast}},
      {"an OpenClaw event with a session id of kilobytes is left out", Harnesses::openclawEntries,
       "openclaw-agent.sqlite",
       openclawTable + openclawEvent(longName, "e1") + openclawEvent("'a'", "e2"),
       {"id", "session"},
       {R"(["harness:openclaw:a:e2", "a"])"},
       {"openclaw-agent.sqlite: transcript_events at rowid 1: session_id" + namePast}},
  };
  for (const Case& c : cases) {
    test::TempFolder folder;
    const std::string path = folder / c.file;
    Database(path).script(c.script);
    ImportStats stats;
    const auto items = c.reader(path, stats);
    EXPECT_EQ(test::entryColumns(items, c.columns), c.entries) << c.name;
    EXPECT_EQ(stats.sourceErrors, c.warnings) << c.name;
  }
}

TEST(ColumnBounds, DocumentsAreReadWithinTheReadBudget) {
  // A run of 7 MiB of brackets could take more than the budget to parse: the
  // database is left for the next sync, as a Kilo message of that shape leaves its own.
  const std::string brackets = "replace(hex(zeroblob(7 << 19)), '0', '[')";
  struct Case {
    const char* name;
    Reader reader;
    std::string file;
    std::string script;
  };
  const Case cases[] = {
      {"an OpenClaw event", Harnesses::openclawEntries, "openclaw-agent.sqlite",
       openclawTable + openclawEvent("'a'", "e1") +
           "INSERT INTO transcript_events VALUES ('a', 2, '{\"type\": \"message\", \"x\": ' || " + brackets +
           " || '}', '2025-05-01T12:00:00Z');"},
      {"a Goose model configuration", Harnesses::gooseEntries, "sessions.db",
       gooseTable + "INSERT INTO sessions VALUES ('a', '/srv/a', '2025-06-01T09:00:00Z', '{\"model_name\": \"q\", "
                    "\"x\": ' || " + brackets + " || '}', 5);"},
  };
  for (const Case& c : cases) {
    test::TempFolder folder;
    const std::string path = folder / c.file;
    Database(path).script(c.script);
    const ReadBudget::Scope scope;
    ImportStats stats;
    try {
      c.reader(path, stats);
      ADD_FAILURE() << c.name << " was read past the budget";
    } catch (const Log::FileError& error) {
      EXPECT_EQ(error.kind(), Log::FileError::Kind::otherReadFailure) << c.name;
      EXPECT_STREQ(error.what(),
                   "a JSON value of 7 MiB may need 756 MiB to read, more than the 640 MiB an import holds at once")
          << c.name;
    }
  }
}

TEST(ColumnBounds, WarningsSayTheLimitInItsUnit) {
  EXPECT_EQ(H::pastLimit("data", 16777217, std::uint64_t{16} << 20, "message"),
            "data of 16777217 bytes, more than the 16 MiB read from one message");
  EXPECT_EQ(H::pastLimit("cwd", 5000, 4095, "folder"), "cwd of 5000 bytes, more than the 4095 bytes read from one folder");
}

}  // namespace
}  // namespace pendrel
