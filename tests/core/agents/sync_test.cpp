// The sync driver: incremental imports over a fixture home, per-file failures, and the ledger writes of items.
#include "core/agents/sync.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/agents/log_files.h"
#include "core/all/core.h"
#include "core/engine/base/error.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/settings.h"
#include "core/platform/files.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/engine_errors.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;
const std::string kFixtures = std::string(PENDREL_FIXTURES_DIR) + "/agents/";

Sync::Options options(std::string provider, std::optional<std::int64_t> recentDays = std::nullopt, bool rescan = false,
                      std::optional<std::string> codex = std::nullopt) {
  Sync::Options result;
  result.provider = std::move(provider);
  result.recentDays = recentDays;
  result.rescan = rescan;
  result.codex = std::move(codex);
  return result;
}

class SyncTest : public ::testing::Test {
 protected:
  SyncTest() {
    copy("codex/rollout.jsonl", "home/.codex/sessions/2025/04/01/rollout.jsonl");
    copy("codex/fork.jsonl", "home/.codex/archived_sessions/fork.jsonl");
    copy("claude/requests.jsonl", "home/.claude/projects/p/requests.jsonl");
  }

  void copy(const std::string& fixture, const std::string& to) {
    folder_.write(to, *readRegularFile(kFixtures + fixture));
  }

  JSON sync(const Sync::Options& chosen = {}) {
    return Sync::run(db_, chosen, Sync::fileSources(chosen.codex, chosen.claude));
  }

  // Everything an import writes.
  std::string ledgerState() {
    return testing::rows(db_, "SELECT * FROM entries ORDER BY id") + testing::rows(db_, "SELECT * FROM sources ORDER BY path") +
           testing::rows(db_, "SELECT * FROM settings ORDER BY key");
  }

  // A source over the given files whose reader does what the test says.
  FileSource source(std::vector<std::string> files, FileSource::Reader reader) {
    return FileSource{"codex", {}, std::move(reader), [files] { return files; }, false};
  }

  test::TempFolder folder_;
  test::ScopedVariable home_{"HOME", folder_ / "home"};
  test::ScopedVariable codex_{"CODEX_HOME", nullptr};
  test::ScopedVariable claude_{"CLAUDE_CONFIG_DIR", nullptr};
  test::ScopedVariable xdg_{"XDG_CONFIG_HOME", nullptr};
  test::ScopedVariable data_{"XDG_DATA_HOME", nullptr};
  test::ScopedVariable opencode_{"OPENCODE_DB", nullptr};
  Database db_ = Schema::open(folder_ / "ledger.sqlite3");
};

TEST_F(SyncTest, SecondImportReadsNothingAndChangesNothing) {
  const JSON first = sync();
  EXPECT_EQ(first["files_read"], JSON(3));
  EXPECT_EQ(first["ignored_lines"], JSON(2));
  EXPECT_EQ(first["events_processed"], JSON(24));
  EXPECT_EQ(first["directories"]["codex"],
            JSON::strings({folder_ / "home/.codex/sessions", folder_ / "home/.codex/archived_sessions"}));
  EXPECT_EQ(first["directories"]["claude"], JSON::strings({folder_ / "home/.claude/projects"}));
  // Every other source is reported, without folders in this home; OpenCode last.
  const JSON::Object& reported = *first["directories"].pairs();
  EXPECT_EQ(reported.back().first, "opencode");
  for (std::size_t i = 2; i < reported.size(); ++i) EXPECT_EQ(reported[i].second, JSON::array()) << reported[i].first;
  EXPECT_EQ(Store::setting(db_, "importer_version"), "3");
  // The replica with a partner is gone: req_2's partner is itself, so nothing of claude's is dropped.
  EXPECT_EQ(testing::rows(db_, "SELECT COUNT(*) FROM entries WHERE provider = 'claude'"), "[[8]]");
  EXPECT_EQ(testing::rows(db_, "SELECT value FROM settings WHERE key = 'codex_rate_limits'"),
            R"([["{\"primary\": {\"used_percent\": 9}, \"observed_at\": 1743494580000, \"plan_type\": \"pro\"}"]])");
  const std::string before = ledgerState();
  const JSON second = sync();
  EXPECT_EQ(second["files_read"], JSON(0));
  EXPECT_EQ(second["files_unchanged"], JSON(3));
  EXPECT_EQ(ledgerState(), before);
}

TEST_F(SyncTest, ProviderFilterAndWindow) {
  const JSON claudeOnly = sync(options("claude"));
  EXPECT_EQ(claudeOnly["files_read"], JSON(1));
  EXPECT_EQ(claudeOnly["directories"].pythonText(std::nullopt),
            R"({"claude": [")" + folder_ / "home/.claude/projects" + R"("]})");
  // A window never changes the importer version.
  EXPECT_EQ(Store::setting(db_, "importer_version"), std::nullopt);
  const std::string old = folder_ / "home/.codex/archived_sessions/fork.jsonl";
  const timespec times[2] = {{0, UTIME_OMIT}, {100000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, old.c_str(), times, 0), 0);
  const JSON windowed = sync(options("codex", 64));
  EXPECT_EQ(windowed["files_read"], JSON(1));
  EXPECT_EQ(windowed["files_outside_window"], JSON(1));
  EXPECT_EQ(sync(options("opencode"))["directories"], JSON::parse(R"({"opencode": []})"));
  EXPECT_EQ(test::errorMessage([&] { sync(options("all", 0)); }), "Recent days must be positive");
}

TEST_F(SyncTest, UpgradeAndRescanReadEverythingAgain) {
  sync();
  Store::setSetting(db_, "importer_version", "2");
  EXPECT_EQ(sync(options("all", 64))["files_unchanged"], JSON(3));
  EXPECT_EQ(Store::setting(db_, "importer_version"), "2");
  EXPECT_EQ(sync()["files_read"], JSON(3));
  EXPECT_EQ(Store::setting(db_, "importer_version"), "3");
  EXPECT_EQ(sync(options("all", std::nullopt, true))["files_read"], JSON(3));
  EXPECT_EQ(sync()["files_read"], JSON(0));
}

TEST_F(SyncTest, LinkedFolderListsOneFileOnce) {
  fs::create_directory_symlink(folder_ / "home/.codex/sessions", folder_ / "linked");
  const JSON stats = sync(options("codex", std::nullopt, false, folder_ / "linked"));
  EXPECT_EQ(stats["files_read"], JSON(1));
  const std::vector<FileSource> twice = {source(
      {folder_ / "home/.codex/sessions/2025/04/01/rollout.jsonl", folder_ / "linked/2025/04/01/rollout.jsonl"},
      [](const std::string&, ImportStats&) { return std::vector<ImportItem>{}; })};
  const JSON again = Sync::run(db_, options("all", std::nullopt, true), twice);
  EXPECT_EQ(again["files_read"], JSON(1));
  EXPECT_EQ(again["files_unchanged"], JSON(1));
}

TEST_F(SyncTest, FileChangedWhileReadIsDeferredWhole) {
  const std::string file = folder_.write("changing.jsonl", "{}\n");
  const std::vector<FileSource> sources = {source({file}, [](const std::string& path, ImportStats&) {
    std::ofstream(path, std::ios::app) << "{}\n";
    return std::vector<ImportItem>{ImportItem::entry({{"id", "x"}, {"kind", "usage"}, {"at", 1}})};
  })};
  const JSON stats = Sync::run(db_, {}, sources);
  EXPECT_EQ(stats["files_deferred"], JSON(1));
  EXPECT_EQ(stats["source_errors"], JSON::array());
  EXPECT_EQ(testing::rows(db_, "SELECT COUNT(*) FROM entries"), "[[0]]");
  EXPECT_EQ(testing::rows(db_, "SELECT COUNT(*) FROM sources"), "[[0]]");
}

// Every failure of reading one file defers it, whatever the source; the
// messages stop at 20, the count does not.
TEST_F(SyncTest, FailuresDeferTheFileWithTheirMessage) {
  struct Case {
    std::function<void()> fail;
    std::string message;
  };
  const std::vector<Case> cases = {
      {[] { throw Log::FileError(Log::FileError::Kind::noSuchFile, "/x", ENOENT); }, ""},
      {[] { throw Log::FileError(Log::FileError::Kind::noPermission, "/x", EACCES); }, ""},
      {[] { throw std::system_error(EPERM, std::generic_category()); }, ""},
      {[] { throw Log::FileError(Log::FileError::Kind::otherReadFailure, "/x", EIO); },
       "codex: f0.jsonl: FileError: /x: Input/output error"},
      {[] { throw UnreadableSource("f.zst: decoding failed"); }, "codex: f.zst: decoding failed"},
      {[] { throw EngineError::invalid("Unrecognized layout"); }, "codex: Unrecognized layout"},
      {[] { throw SQLiteError(1, "no such table: x"); }, "codex: no such table: x"},
      {[] { throw std::runtime_error("boom"); }, "codex: f0.jsonl: Error: boom"},
  };
  for (const Case& c : cases) {
    const std::string file = folder_.write("f0.jsonl", "");
    const JSON stats = Sync::run(db_, options("all", std::nullopt, true), {source({file}, [&](const std::string&, ImportStats&) -> std::vector<ImportItem> {
                                   c.fail();
                                   return {};
                                 })});
    EXPECT_EQ(stats["files_deferred"], JSON(1)) << c.message;
    EXPECT_EQ(stats["source_errors"], c.message.empty() ? JSON::array() : JSON::strings({c.message}));
  }
  std::vector<std::string> files;
  for (int i = 0; i < 25; ++i) files.push_back(folder_.write("many/f" + std::to_string(i) + ".jsonl", ""));
  const JSON many = Sync::run(db_, {}, {source(files, [](const std::string&, ImportStats&) -> std::vector<ImportItem> {
                                throw EngineError::invalid("bad");
                              })});
  EXPECT_EQ(many["files_deferred"], JSON(25));
  EXPECT_EQ(many["source_errors"].arrayValue()->size(), 20u);
}

TEST_F(SyncTest, StoreInheritsProjectsAndDropsReplicas) {
  db_.execute("INSERT INTO projects (name, kind) VALUES ('Ledger', 'billable')");
  db_.execute("INSERT INTO entries (id, kind, at, project) VALUES ('old', 'usage', 1, 'Ledger')");
  Sync::store(db_, {
                       ImportItem::entry({{"id", "new"}, {"kind", "usage"}, {"at", 2}}, "old"),
                       ImportItem::entry({{"id", "plain"}, {"kind", "usage"}, {"at", 2}}, "missing"),
                       ImportItem::remove("old"),
                       ImportItem::entry({{"id", "a"}, {"kind", "usage"}, {"at", 3}, {"provider", "claude"},
                                          {"dedupe_key", "msg_1"}, {"replica", 1}}),
                       ImportItem::entry({{"id", "b"}, {"kind", "usage"}, {"at", 3}, {"provider", "claude"},
                                          {"dedupe_key", "msg_1"}, {"replica", 0}}),
                       ImportItem::entry({{"id", "c"}, {"kind", "usage"}, {"at", 3}, {"provider", "claude"},
                                          {"dedupe_key", "msg_2"}, {"replica", 1}}),
                   });
  Sync::dropReplicas(db_);
  EXPECT_EQ(testing::rows(db_, "SELECT id, project FROM entries ORDER BY id"),
            R"([["b", null], ["c", null], ["new", "Ledger"], ["plain", null]])");
}

TEST_F(SyncTest, LimitsKeepTheLatestObservation) {
  const auto stored = [&] { return Store::setting(db_, "codex_rate_limits"); };
  Sync::rememberLimits(db_, "codex", JSON::object({{"observed_at", 200}, {"plan", "café"}}));
  EXPECT_EQ(stored(), R"({"observed_at": 200, "plan": "caf\u00e9"})");
  Sync::rememberLimits(db_, "codex", JSON::object({{"observed_at", 100}}));
  EXPECT_EQ(stored(), R"({"observed_at": 200, "plan": "caf\u00e9"})");
  Sync::rememberLimits(db_, "codex", JSON::object({{"observed_at", 200.0}, {"n", 2}}));
  EXPECT_EQ(stored(), R"({"observed_at": 200.0, "n": 2})");
  Store::setSetting(db_, "codex_rate_limits", "not json");
  Sync::rememberLimits(db_, "codex", JSON::object({{"n", 3}}));
  EXPECT_EQ(stored(), R"({"n": 3})");
}

// The import interleaves the files of sources with id prefixes: their readers
// must never reach an entry or rate limit outside their own.
TEST_F(SyncTest, TranscriptSourcesTouchOnlyTheirOwnEntries) {
  for (const FileSource& source : Sync::fileSources(std::nullopt, std::nullopt)) {
    if (source.idPrefix.empty()) continue;
    EXPECT_TRUE(source.name == "codex" || source.name == "claude") << source.name;
    for (const auto& entry : fs::directory_iterator(kFixtures + source.name)) {
      if (entry.path().extension() != ".jsonl") continue;
      ImportStats stats;
      const std::vector<ImportItem> items = source.read(entry.path(), stats);
      EXPECT_FALSE(items.empty()) << entry.path();
      for (const ImportItem& item : items) {
        const JSON form = item.toJSON();
        if (!form["provider"].isNull()) {
          EXPECT_EQ(form["provider"], JSON(source.name)) << entry.path();
        }
        for (const JSON& id : {form["entry"]["id"], form["inherit"], form["remove"]}) {
          if (!id.isNull()) {
            EXPECT_TRUE(id.stringValue().value_or("").starts_with(source.idPrefix)) << id.pythonText(0);
          }
        }
      }
    }
  }
}

TEST_F(SyncTest, OperationChecksTheProvider) {
  const OperationContext context{folder_ / "ledger.sqlite3", OperationContext::Actor::cli, std::nullopt};
  for (const char* provider : {"foo", ""}) {
    EXPECT_EQ(test::errorMessage([&] { Core::call("sync_agents", JSON::object({{"provider", provider}}), context); }),
              std::string("Unknown provider: ") + provider);
  }
  EXPECT_EQ(Core::call("sync_agents", JSON::object({{"provider", "claude"}}), context)["files_read"], JSON(1));
}

}  // namespace
}  // namespace pendrel
