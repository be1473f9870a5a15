// The OpenCode reader over databases made by SQL scripts: both schema versions, the row rules, the database locations and bad databases.
#include "core/agents/opencode_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <future>

#include "core/agents/sync.h"
#include "core/engine/base/error.h"
#include "core/engine/ledger/schema.h"
#include "core/platform/files.h"
#include "tests/core/agents/folder_reads.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_for.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;

// Version 1 tables. Messages: a1 counts reasoning on top of output (no
// total), has a provider and ends 1500 ms after it began; a2 has a total
// that includes reasoning and a model with a provider already; the others
// are left out by the query or by their counts.
const char* version1 = R"(
CREATE TABLE session (id TEXT PRIMARY KEY, directory TEXT, time_created INTEGER);
CREATE TABLE message (id TEXT PRIMARY KEY, session_id TEXT, time_created INTEGER, data TEXT);
INSERT INTO session VALUES ('s1', '/tmp', 1000), ('s2', '  ', 1000);
INSERT INTO message VALUES
 ('a1', 's1', 2000, '{"role": "assistant", "modelID": "gpt-5", "providerID": "OpenAI", "path": {"cwd": " "},
   "tokens": {"input": 10, "output": 5, "reasoning": 3, "cache": {"read": 2, "write": 1}},
   "time": {"streamed": 0, "completed": 3500}}'),
 ('a2', 's2', 2001, '{"role": "assistant", "modelID": "anthropic/claude", "providerID": "x",
   "tokens": {"input": 10, "output": 5, "reasoning": 3, "total": 15}, "time": {"streamed": 2001}}'),
 ('bad-json', 's1', 2002, '{"role": "assistant", "tokens": {"input": 1}'),
 ('user', 's1', 2003, '{"role": "user", "tokens": {"input": 1}}'),
 ('early', 's1', 999, '{"role": "assistant", "tokens": {"input": 1}}'),
 ('zero', 's1', 2004, '{"role": "assistant", "tokens": {"input": -1, "output": "5", "cache": 3}}'),
 ('no-tokens', 's1', 2005, '{"role": "assistant", "tokens": [1]}'),
 ('bad-tokens', 's1', 2006, '{"role": "assistant", "modelID": " ", "providerID": "p",
   "tokens": {"input": 1.5, "output": 7, "reasoning": 2, "total": "9"}, "time": {"streamed": "", "completed": 2006}}');
)";

// Version 2 tables, with a1 again under the same id and an integer id.
const char* version2 = R"(
CREATE TABLE session_v2 (id TEXT PRIMARY KEY, directory TEXT, time_created INTEGER);
CREATE TABLE session_message (id, session_id TEXT, time_created INTEGER, type TEXT, data TEXT);
INSERT INTO session_v2 VALUES ('s1', '/tmp', 1000);
INSERT INTO session_message VALUES
 ('a1', 's1', 2000, 'assistant', '{"model": {"id": "gpt-5", "providerID": "openai"}, "tokens": {"input": 10, "output": 5}}'),
 (42, 's1', 5000, 'compaction', '{"model": {"id": "glm", "providerID": "ZAI"}, "tokens": {"input": 4, "total": 4}}'),
 ('u', 's1', 5000, 'user', '{"tokens": {"input": 4}}');
)";

class OpenCodeTest : public ::testing::Test {
 protected:
  // A database made by the script in the OpenCode data folder.
  std::string database(const std::string& name, const std::string& script) {
    const std::string path = folder_ / ("data/opencode/" + name);
    fs::create_directories(folder_ / "data/opencode");
    Database(path).script(script);
    return path;
  }

  JSON sync(const std::optional<std::string>& path = std::nullopt, std::int64_t since = 0) {
    ImportStats stats;
    Sync::Batches batches(ledger_, std::chrono::milliseconds(1000));
    AgentLogs::syncOpenCode(batches, stats, path, since);
    batches.finish(false, {});
    return stats.json();
  }

  std::vector<std::string> ids(const std::string& path, std::int64_t since = 0) {
    std::vector<std::string> result;
    std::vector<std::string> unread;
    for (const ImportItem& item : AgentLogs::openCodeEntries(path, since, unread)) {
      result.push_back(*std::get<ImportItem::Entry>(item.value).row.at("id").stringValue());
    }
    EXPECT_EQ(unread, std::vector<std::string>{});
    return result;
  }

  test::TempFolder folder_;
  test::ScopedVariable home_{"HOME", folder_ / "home"};
  test::ScopedVariable data_{"XDG_DATA_HOME", folder_ / "data"};
  test::ScopedVariable variable_{"OPENCODE_DB", nullptr};
  Database ledger_ = Schema::open(folder_ / "ledger.sqlite3");
};

TEST_F(OpenCodeTest, BothVersionsVersionOneFirst) {
  const std::string path = database("opencode.db", std::string(version1) + version2);
  EXPECT_EQ(ids(path), (std::vector<std::string>{"harness:opencode:a1", "opencode:a1:runtime", "harness:opencode:a2",
                                                 "harness:opencode:bad-tokens", "harness:opencode:a1",
                                                 "harness:opencode:42"}));
  EXPECT_EQ(ids(path, 2001), (std::vector<std::string>{"harness:opencode:a2", "harness:opencode:bad-tokens",
                                                       "harness:opencode:42"}));
  EXPECT_EQ(ids(database("v2.db", version2)),
            (std::vector<std::string>{"harness:opencode:a1", "harness:opencode:42"}));
  // session_message beside a plain session table.
  EXPECT_EQ(ids(database("v2-session.db", std::string(version2) + "ALTER TABLE session_v2 RENAME TO session;")),
            (std::vector<std::string>{"harness:opencode:a1", "harness:opencode:42"}));
  try {
    ids(database("half.db", "CREATE TABLE message (id); CREATE TABLE session_message (id);"));
    FAIL() << "a foreign database was read";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.message(), "Unrecognized OpenCode database schema");
  }
}

TEST_F(OpenCodeTest, StoredRows) {
  database("opencode.db", std::string(version1) + version2);
  const JSON stats = sync();
  EXPECT_EQ(stats["files_read"], JSON(1));
  EXPECT_EQ(stats["events_processed"], JSON(5));
  EXPECT_EQ(stats["directories"].pythonText(std::nullopt),
            R"({"opencode": [")" + folder_ / "data/opencode/opencode.db" + R"("]})");
  EXPECT_EQ(testing::rows(ledger_,
                          "SELECT id, kind, at, provider, session, folder, model, input, cached, cache_write, output, "
                          "prompt_tokens, millis, label FROM entries ORDER BY id"),
            "[[\"harness:opencode:42\", \"usage\", 5000, \"opencode\", \"s1\", \"/tmp\", \"ZAI/glm\", 4, 0, 0, 0, 4, 0, null], "
            "[\"harness:opencode:a1\", \"usage\", 2000, \"opencode\", \"s1\", \"/tmp\", \"OpenAI/gpt-5\", 10, 2, 1, 8, 13, 0, null], "
            "[\"harness:opencode:a2\", \"usage\", 2001, \"opencode\", \"s2\", null, \"anthropic/claude\", 10, 0, 0, 5, 10, 0, null], "
            "[\"harness:opencode:bad-tokens\", \"usage\", 2006, \"opencode\", \"s1\", \"/tmp\", null, 0, 0, 0, 9, 0, 0, null], "
            "[\"opencode:a1:runtime\", \"runtime\", 2000, \"opencode\", \"s1\", \"/tmp\", \"OpenAI/gpt-5\", 0, 0, 0, 0, null, "
            "1500, \"request window estimate\"]]");
}

TEST_F(OpenCodeTest, AMessagePastTheDataLimitIsLeftOutWithAMessage) {
  // Data one byte past the limit in either schema beside the ordinary messages.
  const auto padded = [](const std::string& id, std::uint64_t size) {
    const std::string head = R"({"role": "assistant", "type": "assistant", "tokens": {"input": 1}, "x": ")";
    return "('" + id + "', 's1', 3000, 'assistant', '" + head + "' || substr(hex(zeroblob(" +
           std::to_string(size / 2 + 1) + ")), 1, " + std::to_string(size - head.size() - 2) + ") || '\"}')";
  };
  const std::uint64_t limit = AgentLogs::openCodeDataLimit;
  // Tokens within the limit that could still take more than the read budget to parse.
  const std::string wide = R"(('wide', 's1', 3000, 'assistant', '{"tokens": {"input": 1, "x": [' || )"
                           R"(replace(hex(zeroblob(4600000)), '00', '[],') || '[]]}}'))";
  database("opencode.db", std::string(version1) + version2 + "INSERT INTO session_message VALUES " +
                              padded("over", limit + 1) + ", " + wide + ";" +
                              "INSERT INTO message SELECT 'over-v1', session_id, time_created, data FROM "
                              "session_message WHERE id = 'over';");
  const JSON stats = sync();
  EXPECT_EQ(stats["source_errors"].pythonText(1),
            JSON::strings({"Could not read OpenCode history in opencode.db: message over-v1: data of 16777217 bytes, "
                           "more than the 16 MiB read from one message",
                           "Could not read OpenCode history in opencode.db: message over: data of 16777217 bytes, "
                           "more than the 16 MiB read from one message",
                           "Could not read OpenCode history in opencode.db: message wide: its tokens of 13 MiB may "
                           "need 719 MiB to read, more than the 640 MiB an import holds at once"}).pythonText(1));
  EXPECT_EQ(stats["events_processed"], JSON(5));
}

TEST_F(OpenCodeTest, RuntimeLimits) {
  // d = 10^12 is kept; one more is not; an end before or at the start never.
  database("opencode.db", R"(
CREATE TABLE session (id, directory, time_created);
CREATE TABLE message (id, session_id, time_created, data);
INSERT INTO session VALUES ('s', NULL, 0);
INSERT INTO message VALUES
 ('max', 's', 1, '{"role": "assistant", "tokens": {"input": 1}, "time": {"completed": 1000000000001}}'),
 ('over', 's', 1, '{"role": "assistant", "tokens": {"input": 1}, "time": {"completed": 1000000000002}}'),
 ('before', 's', 5, '{"role": "assistant", "tokens": {"input": 1}, "time": {"streamed": 4}}'),
 ('real', 's', 5, '{"role": "assistant", "tokens": {"input": 1}, "time": {"streamed": 0.0, "completed": 6.5}}'),
 ('text', 's', 5, '{"role": "assistant", "tokens": {"input": 1}, "time": {"streamed": "9"}}');
)");
  sync();
  EXPECT_EQ(testing::rows(ledger_, "SELECT id, millis FROM entries WHERE kind = 'runtime'"),
            R"([["opencode:max:runtime", 1000000000000]])");
}

TEST_F(OpenCodeTest, DatabaseLocations) {
  const std::string data = folder_ / "data/opencode";
  fs::create_directories(data);
  for (const char* name : {"opencode-b.db", "opencode-a.db", "opencode.db-wal", "other.db", "opencode-c.sqlite"}) {
    folder_.write(std::string("data/opencode/") + name, "");
  }
  EXPECT_EQ(AgentLogs::openCodeDatabases(std::nullopt),
            (std::vector<std::string>{data + "/opencode.db", data + "/opencode-a.db", data + "/opencode-b.db"}));
  struct Case {
    std::optional<std::string> xdg;
    std::optional<std::string> variable;
    std::optional<std::string> argument;
    std::vector<std::string> databases;
  };
  const std::string home = folder_ / "home";
  const Case cases[] = {
      {"", std::nullopt, std::nullopt, {home + "/.local/share/opencode/opencode.db"}},
      {"~/xdg", std::nullopt, std::nullopt, {home + "/xdg/opencode/opencode.db"}},
      {"rel", std::nullopt, std::nullopt, {"rel/opencode/opencode.db"}},
      {std::nullopt, "x.db", std::nullopt, {home + "/.local/share/opencode/x.db"}},
      {std::nullopt, "/abs/x.db", std::nullopt, {"/abs/x.db"}},
      {std::nullopt, "~/x.db", std::nullopt, {home + "/x.db"}},
      {std::nullopt, ":memory:", std::nullopt, {}},
      {std::nullopt, "", std::nullopt, {home + "/.local/share/opencode/opencode.db"}},
      {std::nullopt, "x.db", "y.db", {"y.db"}},
      {std::nullopt, std::nullopt, "~", {home}},
      {std::nullopt, std::nullopt, ":memory:", {}},
      {std::nullopt, std::nullopt, "", {""}},
  };
  for (const Case& c : cases) {
    test::ScopedVariable xdg("XDG_DATA_HOME", c.xdg);
    test::ScopedVariable variable("OPENCODE_DB", c.variable);
    EXPECT_EQ(AgentLogs::openCodeDatabases(c.argument), c.databases)
        << c.xdg.value_or("-") << " " << c.variable.value_or("-") << " " << c.argument.value_or("-");
  }
}

TEST_F(OpenCodeTest, ExplicitPaths) {
  const std::string path = database("given.db", version1);
  EXPECT_EQ(sync(":memory:")["source_errors"], JSON::array());
  EXPECT_EQ(sync(":memory:")["directories"], JSON::parse(R"({"opencode": []})"));
  EXPECT_EQ(sync("missing.db")["source_errors"], JSON::array({"OpenCode database not found at missing.db"}));
  // A missing default database is silent.
  EXPECT_EQ(sync()["source_errors"], JSON::array());
  // A relative argument is read against the current folder.
  const fs::path before = fs::current_path();
  fs::current_path(folder_ / "data");
  const JSON relative = sync("opencode/given.db");
  fs::current_path(before);
  EXPECT_EQ(relative["files_read"], JSON(1));
  EXPECT_EQ(relative["directories"], JSON::parse(R"({"opencode": ["opencode/given.db"]})"));
  // Through a link to the file.
  fs::create_symlink(path, folder_ / "link.db");
  EXPECT_EQ(sync(folder_ / "link.db")["files_read"], JSON(1));
}

TEST_F(OpenCodeTest, BadDatabasesLeaveALineAndTheOthersAreRead) {
  database("opencode.db", version1);
  // The same messages in a second database are stored once and counted once.
  database("opencode-1.db", version1);
  folder_.write("data/opencode/opencode-2.db", "not a database at all, just some text that is long enough............");
  const std::string truncated = database("opencode-3.db", version1);
  const auto bytes = readRegularFile(truncated);
  folder_.write("data/opencode/opencode-3.db", bytes->substr(0, 4096 + 100));
  database("opencode-4.db", "CREATE TABLE notes (id);");
  const std::string locked = database("opencode-5.db", version1);
  Database holder(locked);
  holder.script("BEGIN EXCLUSIVE");
  database("opencode-6.db", version2);

  const JSON stats = sync();
  holder.script("ROLLBACK");
  EXPECT_EQ(stats["files_read"], JSON(3));
  EXPECT_EQ(stats["events_processed"], JSON(5));
  EXPECT_EQ(stats["source_errors"].pythonText(std::nullopt),
            R"(["Could not read OpenCode history in opencode-2.db: file is not a database", )"
            R"("Could not read OpenCode history in opencode-3.db: database disk image is malformed", )"
            R"("Could not read OpenCode history in opencode-4.db: Unrecognized OpenCode database schema", )"
            R"("Could not read OpenCode history in opencode-5.db: database is locked"])");
  EXPECT_EQ(testing::rows(ledger_, "SELECT COUNT(*) FROM entries"), "[[5]]");
}

TEST_F(OpenCodeTest, AFIFOJournalIsASourceErrorAndTheLedgerIsLeftFree) {
  database("opencode.db", version1);
  const std::string piped = database("opencode-1.db", version2);
  ASSERT_EQ(::mkfifo((piped + "-journal").c_str(), 0600), 0);
  database("opencode-2.db", version2);

  const JSON stats = test::withoutWaiting<JSON>([&] { return sync(); }, folder_.path());
  EXPECT_EQ(stats["files_read"], JSON(2));
  EXPECT_EQ(stats["source_errors"],
            JSON::array({"Could not read OpenCode history in opencode-1.db: opencode-1.db-journal is not a regular file"}));
  // Version 1's four rows, and version 2's one new row from the database after the refused one.
  EXPECT_EQ(testing::rows(ledger_, "SELECT COUNT(*) FROM entries"), "[[5]]");
  Database writer(folder_ / "ledger.sqlite3", 1.5);
  EXPECT_NO_THROW(writer.script("BEGIN IMMEDIATE; ROLLBACK;"));
}

TEST_F(OpenCodeTest, OtherWritersGetTheLedgerWhileADatabaseIsWaitedFor) {
  database("opencode.db", version1);
  Database agent(database("opencode-1.db", version2));
  agent.script("BEGIN EXCLUSIVE");
  // The rows of the first database are stored, then the second is waited for up to its 2 s busy time-out.
  auto running = std::async(std::launch::async, [&] { return sync(); });
  Database writer(folder_ / "ledger.sqlite3", 1.5);
  const auto stored = test::waitFor<bool>(
      [&]() -> std::optional<bool> {
        if (testing::rows(writer, "SELECT COUNT(*) FROM entries") != "[[4]]") return std::nullopt;
        return true;
      },
      std::chrono::seconds(10));
  ASSERT_TRUE(stored.has_value());
  EXPECT_NO_THROW(writer.script("BEGIN IMMEDIATE; ROLLBACK;"));
  // Still waiting for the second database: the rows were not committed by the sync's end.
  EXPECT_EQ(running.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  const JSON stats = running.get();
  agent.script("ROLLBACK");
  EXPECT_EQ(stats["source_errors"], JSON::array({"Could not read OpenCode history in opencode-1.db: database is locked"}));
}

TEST_F(OpenCodeTest, TheAgentDatabaseIsNeverWritten) {
  const std::string path = database("opencode.db", version1);
  const auto before = readRegularFile(path);
  const auto modified = fs::last_write_time(path);
  sync();
  EXPECT_EQ(readRegularFile(path), before);
  EXPECT_EQ(fs::last_write_time(path), modified);
  EXPECT_FALSE(fs::exists(path + "-journal"));
}

TEST_F(OpenCodeTest, TheSyncRunsItAfterTheFileSourcesWithItsWindow) {
  database("opencode.db", version1);
  Sync::Options options;
  options.provider = "opencode";
  const JSON all = Sync::run(ledger_, options, Sync::fileSources(std::nullopt, std::nullopt));
  EXPECT_EQ(all["events_processed"], JSON(4));
  // The messages of 1970 lie outside a window of recent days.
  ledger_.script("DELETE FROM entries");
  options.recentDays = 64;
  const JSON recent = Sync::run(ledger_, options, Sync::fileSources(std::nullopt, std::nullopt));
  EXPECT_EQ(recent["events_processed"], JSON(0));
  EXPECT_EQ(recent["files_read"], JSON(1));
  options.provider = "codex";
  EXPECT_EQ(Sync::run(ledger_, options, Sync::fileSources(std::nullopt, std::nullopt))["directories"]["opencode"],
            JSON());
}

}  // namespace
}  // namespace pendrel
