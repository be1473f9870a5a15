// The document and database harnesses through a full sync on a fixture home: broken files deferred with their messages, "-wal" signatures, and readers on several threads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "core/agents/amp_reader.h"
#include "core/agents/cline_reader.h"
#include "core/agents/codebuff_reader.h"
#include "core/agents/droid_reader.h"
#include "core/agents/goose_reader.h"
#include "core/agents/hermes_reader.h"
#include "core/agents/kilo_reader.h"
#include "core/agents/log_files.h"
#include "core/agents/sync.h"
#include "core/agents/zcode_reader.h"
#include "core/engine/ledger/schema.h"
#include "tests/core/agents/reader_golden.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;

const std::string chat = "projects/ledger/chats/2025-06-01T12-30-45.000Z/chat-messages.json";

class HarnessReadersSyncTest : public ::testing::Test {
 protected:
  HarnessReadersSyncTest() {
    for (const char* name :
         {"AMP_DATA_DIR", "DROID_SESSIONS_DIR", "CODEBUFF_DATA_DIR", "CLINE_DATA_DIR", "PI_AGENT_DIR", "OPENCLAW_DIR",
          "KIMI_DATA_DIR", "QWEN_DATA_DIR", "COPILOT_HOME", "GEMINI_DATA_DIR", "GROK_HOME", "DSH_HOME",
          "ANTIGRAVITY_DATA_DIR", "HERMES_HOME", "GOOSE_PATH_ROOT", "KILO_DATA_DIR", "ZCODE_HOME", "CODEX_HOME",
          "CLAUDE_CONFIG_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "OPENCODE_DB", "APPDATA"}) {
      unset_.push_back(std::make_unique<test::ScopedVariable>(name, nullptr));
    }
    copy("amp/messages.json", amp_ + "T-100.json");
    copy("amp/events.json", amp_ + "T-200.json");
    for (const char* name : {"s1.settings.json", "s2.settings.json", "s2.jsonl", "s3.settings.json"}) {
      copy(std::string("droid/ledger/") + name, droid_ + name);
    }
    copy("codebuff/manicode/" + chat, codebuff_);
    copy("cline/tasks/t42/ui_messages.json", clineTask_);
    copy("cline/sessions/abc/abc.messages.json", home_ + "/.cline/sessions/abc/abc.messages.json");
    database(hermes_, test::fixtureText("hermes", "state.sql"));
    database(goose_, test::fixtureText("goose", "sessions.sql"));
    database(kilo_, test::fixtureText("kilo", "kilo.sql"));
    database(zcode_, test::fixtureText("zcode", "db.sql"));
  }

  void copy(const std::string& fixture, const std::string& to) {
    fs::create_directories(fs::path(to).parent_path());
    fs::copy_file(test::fixtureFolder("") + fixture, to, fs::copy_options::overwrite_existing);
  }
  void write(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  }
  void database(const std::string& path, const std::string& script) {
    fs::create_directories(fs::path(path).parent_path());
    fs::remove(path);
    Database(path).script(script);
  }

  JSON sync() { return Sync::run(ledger_, {}, Sync::fileSources(std::nullopt, std::nullopt)); }
  std::string counts() {
    return testing::rows(ledger_, "SELECT provider, COUNT(*) FROM entries GROUP BY provider ORDER BY provider");
  }
  std::string rowsOf(const std::string& provider) {
    return testing::rows(ledger_, "SELECT * FROM entries WHERE provider = '" + provider + "' ORDER BY id");
  }

  test::TempFolder folder_;
  const std::string home_ = folder_ / "home";
  test::ScopedVariable homeVariable_{"HOME", home_};
  std::vector<std::unique_ptr<test::ScopedVariable>> unset_;
  const std::string amp_ = home_ + "/.local/share/amp/threads/";
  const std::string droid_ = home_ + "/.factory/sessions/ledger/";
  const std::string codebuff_ = home_ + "/.config/manicode/" + chat;
  const std::string clineTask_ = home_ + "/.cline/tasks/t42/ui_messages.json";
  const std::string hermes_ = home_ + "/.hermes/state.db";
  const std::string goose_ = home_ + "/.local/share/goose/sessions/sessions.db";
  const std::string kilo_ = home_ + "/.local/share/kilo/kilo.db";
  const std::string zcode_ = home_ + "/.zcode/cli/db/db.sqlite";
  Database ledger_ = Schema::open(folder_ / "ledger.sqlite3");
};

TEST_F(HarnessReadersSyncTest, BrokenFilesAreDeferredWithTheirMessagesAndKeepTheirRows) {
  const JSON first = sync();
  EXPECT_EQ(first["files_read"], JSON(12));
  EXPECT_EQ(first["files_deferred"], JSON(0));
  EXPECT_EQ(first["source_errors"], JSON::array());
  const std::string before = counts();
  EXPECT_EQ(before, R"([["amp", 9], ["cline", 5], ["codebuff", 3], ["droid", 2], ["goose", 2], ["hermes", 4], )"
                    R"(["kilo", 4], ["zcode", 5]])");
  const std::string kept[] = {rowsOf("codebuff"), rowsOf("hermes"), rowsOf("goose"), rowsOf("kilo"), rowsOf("zcode")};

  // One broken file per case; a changed droid file and a new amp thread beside them.
  write(amp_ + "T-100.json", "not json");
  const std::string chatText = *readRegularFile(codebuff_);
  write(codebuff_, chatText.substr(0, chatText.size() / 2));
  write(clineTask_, "[{\"type\": \"say\", \"text\": \"caf\xff\"}]");
  write(hermes_, std::string(4096, 'x'));
  const auto gooseSize = fs::file_size(goose_);
  fs::resize_file(goose_, gooseSize / 2);
  database(kilo_, "CREATE TABLE notes (id, body); INSERT INTO notes VALUES (1, 'x');");
  Database locker(zcode_);
  locker.script("UPDATE session SET title = 'renamed' WHERE id = 'z-s1'");
  locker.script("BEGIN EXCLUSIVE");
  write(droid_ + "s1.settings.json", R"({"providerLockTimestamp": 1748764800, "tokenUsage": {"inputTokens": 77}})");
  copy("amp/events.json", amp_ + "T-300.json");
  std::string thread = *readRegularFile(amp_ + "T-300.json");
  thread.replace(thread.find("T-200"), 5, "T-300");
  write(amp_ + "T-300.json", thread);

  const JSON broken = sync();
  locker.script("ROLLBACK");
  EXPECT_EQ(broken["files_deferred"], JSON(7));
  EXPECT_EQ(broken["files_read"], JSON(2));
  EXPECT_EQ(broken["source_errors"].pythonText(1), JSON::strings({
                                         "amp: Invalid JSON: Expecting value at offset 0",
                                         "codebuff: Invalid JSON: Expecting property name at offset 722",
                                         "cline: Invalid JSON: Invalid UTF-8",
                                         "hermes: file is not a database",
                                         "goose: database disk image is malformed",
                                         "kilo: Unrecognized Kilo database schema",
                                         "zcode: database is locked",
                                     }).pythonText(1));
  EXPECT_EQ(counts(), R"([["amp", 15], ["cline", 5], ["codebuff", 3], ["droid", 2], ["goose", 2], ["hermes", 4], )"
                      R"(["kilo", 4], ["zcode", 5]])");
  EXPECT_EQ(testing::rows(ledger_, "SELECT input, output FROM entries WHERE id = 'harness:droid:s1:session'"),
            "[[77, 0]]");
  const std::string after[] = {rowsOf("codebuff"), rowsOf("hermes"), rowsOf("goose"), rowsOf("kilo"), rowsOf("zcode")};
  for (std::size_t i = 0; i < std::size(kept); ++i) EXPECT_EQ(after[i], kept[i]) << i;

  // The deferred files are tried again: the unlocked database now reads, the rest still fail.
  const JSON again = sync();
  EXPECT_EQ(again["files_read"], JSON(1));
  EXPECT_EQ(again["files_deferred"], JSON(6));
  EXPECT_EQ(again["files_unchanged"], JSON(6));
}

TEST_F(HarnessReadersSyncTest, AKiloDocumentPastTheReadBudgetDefersItsDatabase) {
  sync();
  const std::string kept = rowsOf("kilo");
  // A message whose document could take more than the budget to parse: a run of 7 MiB of brackets.
  Database(kilo_).script(
      R"(INSERT INTO message VALUES ('huge', 's', '{"role": "assistant", "tokens": {"input": 1}, "x": ' || )"
      "replace(hex(zeroblob(7 << 19)), '0', '[') || '}');");
  const JSON deferred = sync();
  EXPECT_EQ(deferred["files_deferred"], JSON(1));
  EXPECT_EQ(deferred["source_errors"],
            JSON::strings({"kilo: kilo.db: FileError: a JSON value of 7 MiB may need 756 MiB to read, more than the "
                           "640 MiB an import holds at once"}));
  EXPECT_EQ(rowsOf("kilo"), kept);
}

TEST_F(HarnessReadersSyncTest, AValuePastItsBoundIsLeftOutAndTheDatabaseStoredWithItsWarning) {
  // A session folder one byte longer than a path can be, and a message whose session id is of kilobytes.
  database(kilo_, R"(
CREATE TABLE session (id, directory); CREATE TABLE message (id, session_id, data);
INSERT INTO session VALUES ('s', '/' || printf('%.*c', 4095, 'd')), ('t', '/srv/t');
INSERT INTO message VALUES
  ('m1', 's', '{"role": "assistant", "time": {"created": 1748800000000}, "tokens": {"input": 1}}'),
  ('m2', printf('%.*c', 5000, 's'), '{"role": "assistant", "time": {"created": 1748800000000}, "tokens": {"input": 2}}'),
  ('m3', 't', '{"role": "assistant", "time": {"created": 1748800000000}, "tokens": {"input": 3}}');
)");
  const JSON first = sync();
  EXPECT_EQ(first["files_read"], JSON(12));
  EXPECT_EQ(first["files_deferred"], JSON(0));
  EXPECT_EQ(first["source_errors"],
            JSON::strings({"kilo: kilo.db: session s: directory of 4096 bytes, more than the 4095 bytes read from one "
                           "folder",
                           "kilo: kilo.db: message m2: session_id of 5000 bytes, more than the 4096 bytes read from one "
                           "name"}));
  EXPECT_EQ(testing::rows(ledger_, "SELECT id, folder FROM entries WHERE provider = 'kilo' ORDER BY id"),
            R"([["harness:kilo:m1", null], ["harness:kilo:m3", "/srv/t"]])");
  // Unchanged, the database is not read again, and says nothing more.
  EXPECT_EQ(sync()["source_errors"], JSON::array());
}

TEST_F(HarnessReadersSyncTest, WrongKindsOfRootYieldNothingWithoutAnError) {
  write(amp_ + "T-100.json", "[1, 2]");
  write(codebuff_, R"({"messages": []})");
  write(clineTask_, R"({"type": "say"})");
  write(droid_ + "s1.settings.json", "[]");
  const JSON stats = sync();
  EXPECT_EQ(stats["files_deferred"], JSON(0));
  EXPECT_EQ(stats["source_errors"], JSON::array());
  EXPECT_EQ(testing::rows(ledger_, "SELECT COUNT(*) FROM entries WHERE provider = 'codebuff' OR id LIKE '%T-100%' OR "
                                   "session = 'task:t42' OR id = 'harness:droid:s1:session'"),
            "[[0]]");
}

TEST_F(HarnessReadersSyncTest, WalChangeIsReadAndAnUnchangedDatabaseIsNotOpened) {
  database(kilo_, "");
  Database writer(kilo_);
  writer.script("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;");
  writer.script(test::fixtureText("kilo", "kilo.sql"));
  EXPECT_EQ(sync()["files_read"], JSON(12));
  const auto stored = ledger_.first("SELECT signature FROM sources WHERE path = ?", {"kilo:" + kilo_});
  ASSERT_TRUE(stored);
  const std::string signature = (*stored)["signature"].stringValue().value_or("");
  EXPECT_NE(signature.find('+'), std::string::npos) << signature;
  const std::string mainFile = Log::signature(kilo_);
  writer.script(R"(INSERT INTO message VALUES (9, 5, '{"role": "assistant", "id": "late",
                   "time": {"created": 1748800009000}, "tokens": {"input": 2}}'))");
  ASSERT_EQ(Log::signature(kilo_), mainFile);
  // Only the "-wal" file changed, and the database is read again.
  const JSON second = sync();
  EXPECT_EQ(second["files_read"], JSON(1));
  EXPECT_EQ(testing::rows(ledger_, "SELECT COUNT(*) FROM entries WHERE id = 'harness:kilo:late'"), "[[1]]");
  // A database that did not change is not opened: a lock that would defer it goes unnoticed.
  Database locker(zcode_);
  locker.script("BEGIN EXCLUSIVE");
  const JSON third = sync();
  locker.script("ROLLBACK");
  EXPECT_EQ(third["files_read"], JSON(0));
  EXPECT_EQ(third["files_unchanged"], JSON(12));
  EXPECT_EQ(third["source_errors"], JSON::array());
}

// The readers hold nothing between calls: many at once give what one gives alone.
TEST_F(HarnessReadersSyncTest, ReadersOnSeveralThreadsAgree) {
  const std::vector<std::pair<FileSource::Reader, std::string>> reads = {
      {Harnesses::ampEntries, amp_ + "T-200.json"},         {Harnesses::droidEntries, droid_ + "s2.settings.json"},
      {Harnesses::droidEntries, droid_ + "s1.settings.json"}, {Harnesses::codebuffEntries, codebuff_},
      {Harnesses::clineEntries, clineTask_},                {Harnesses::hermesEntries, hermes_},
      {Harnesses::gooseEntries, goose_},                    {Harnesses::kiloEntries, kilo_},
      {Harnesses::zcodeEntries, zcode_},
  };
  const auto printed = [](const FileSource::Reader& reader, const std::string& path) {
    ImportStats stats;
    JSON items = JSON::array();
    for (const ImportItem& item : reader(path, stats)) items.append(item.toJSON());
    return items.pythonText(std::nullopt);
  };
  std::vector<std::string> alone;
  for (const auto& [reader, path] : reads) alone.push_back(printed(reader, path));
  std::vector<std::vector<std::string>> together(6);
  std::vector<std::thread> threads;
  for (auto& results : together) {
    threads.emplace_back([&, &results = results] {
      for (int round = 0; round < 3; ++round) {
        for (const auto& [reader, path] : reads) results.push_back(printed(reader, path));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const auto& results : together) {
    ASSERT_EQ(results.size(), 3 * alone.size());
    for (std::size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], alone[i % alone.size()]) << i;
  }
}

}  // namespace
}  // namespace pendrel
