// The ledger's writing open: files and modes, the schema, and migrations from older ledgers.
#include "core/engine/ledger/schema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>

#include "core/all/core.h"
#include "core/engine/ledger/settings.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using testing::rows;
using testing::shape;
using test::TempFolder;
using testing::writeFixture;

// Ledgers open here as in the programs, with the steps the table's subsystems register.
[[maybe_unused]] const OperationTable& programTable = Core::operations();

mode_t modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// The file change counter in the database header moves with every committed write.
std::string changeCounter(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string header(100, '\0');
  file.read(header.data(), 100);
  return header.substr(24, 4);
}

TEST(SchemaTest, LedgerFolderIsThePathWithoutItsLastComponent) {
  const std::pair<std::string, std::string> cases[] = {
      {"/u/x/ledger.sqlite3", "/u/x"}, {"/ledger.sqlite3", "/"}, {"ledger.sqlite3", ""},
      {"a/b", "a"},                    {"/u/x/", "/u"},          {"/", "/"},
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(Schema::ledgerFolder(path), folder) << path;
}

TEST(SchemaTest, NewLedgerGetsPrivateFoldersAndFileWhateverTheUmask) {
  TempFolder folder;
  chmod(folder.path().c_str(), 0755);
  const mode_t previous = umask(0);
  const std::string path = folder / "a/b/ledger.sqlite3";
  Schema::open(path);
  umask(previous);
  EXPECT_EQ(modeOf(folder / "a"), 0700u);
  EXPECT_EQ(modeOf(folder / "a/b"), 0700u);
  EXPECT_EQ(modeOf(path), 0600u);
  // A folder that existed keeps its mode.
  EXPECT_EQ(modeOf(folder.path()), 0755u);
}

TEST(SchemaTest, NewLedgerHasTheWholeSchema) {
  TempFolder folder;
  Database db = Schema::open(folder / "ledger.sqlite3");
  EXPECT_FALSE(db.inTransaction());
  EXPECT_EQ(rows(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"),
            R"([["settings"], ["clients"], ["projects"], ["folders"], ["rates"], ["model_rates"], )"
            R"(["subscriptions"], ["toggl_time"], ["entries"], ["focus_blocks"], ["focus_rules"], )"
            R"(["focus_matches"], ["sources"], ["github_projects"], ["github_prs"], ["github_pr_routes"], )"
            R"(["billing_terms"], ["appearance"], ["focus_github"], ["chrome_profile_clients"], )"
            R"(["slack_workspace_clients"], ["focus_clients"], ["focus_context"], ["focus_details"], )"
            R"(["diary_routines"], ["diary_entries"], ["diary_retros"], ["diary_requests"], ["agent_connections"]])");
  EXPECT_EQ(rows(db, "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY rowid"),
            R"([["toggl_time_ends", "toggl_time"], ["toggl_time_import", "toggl_time"], ["entries_at", "entries"], )"
            R"(["usage_models", "entries"], ["focus_ends", "focus_blocks"], ["focus_lengths", "focus_blocks"], )"
            R"(["diary_entries_work_date", "diary_entries"], )"
            R"(["diary_retros_scope", "diary_retros"], ["entries_dedupe", "entries"], )"
            R"(["entries_replicas", "entries"]])");
  JSON::Array entryFields;
  for (const auto name : Schema::entryFields) entryFields.push_back(JSON::array({JSON(name)}));
  EXPECT_EQ(rows(db, "SELECT name FROM pragma_table_info('entries')"), JSON(entryFields).pythonText(std::nullopt));
  EXPECT_EQ(rows(db, "PRAGMA foreign_keys"), "[[1]]");
  EXPECT_EQ(rows(db, "PRAGMA journal_mode"), R"([["delete"]])");
  EXPECT_EQ(rows(db, "SELECT key, value FROM settings"), R"([["diary_late_workdays_renamed", "1"]])");
  EXPECT_THROW(db.execute("INSERT INTO folders VALUES ('/x', 'No such project')"), SQLiteError);
}

// The script, the migrations and the steps commit once: a commit per
// statement syncs a new ledger's file more than a hundred times.
TEST(SchemaTest, NewLedgerIsMadeInOneCommit) {
  TempFolder folder;
  const std::string path = folder / "ledger.sqlite3";
  Schema::open(path);
  EXPECT_EQ(changeCounter(path), std::string("\0\0\0\1", 4));
}

// The bytes and modification time of a file.
std::string fileState(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + " " + bytes.str();
}

TEST(SchemaTest, ReopeningACurrentLedgerWritesNothing) {
  TempFolder folder;
  const std::string path = folder / "ledger.sqlite3";
  std::string before;
  {
    Database db = Schema::open(path);
    db.script("INSERT INTO projects VALUES ('P', 'C', 'billable'); INSERT INTO clients VALUES ('C')");
    before = shape(db) + rows(db, "SELECT * FROM settings") + rows(db, "SELECT * FROM projects");
  }
  const std::string counter = changeCounter(path);
  const std::string state = fileState(path);
  for (int i = 0; i < 2; ++i) {
    Database db = Schema::open(path);
    EXPECT_EQ(shape(db) + rows(db, "SELECT * FROM settings") + rows(db, "SELECT * FROM projects"), before);
  }
  EXPECT_EQ(changeCounter(path), counter);
  EXPECT_EQ(fileState(path), state);
}

// A current ledger is only read: it opens while another connection holds the
// write lock, where any write would wait for it.
TEST(SchemaTest, CurrentLedgerOpensWhileAnotherConnectionWrites) {
  TempFolder folder;
  const std::string path = folder / "ledger.sqlite3";
  Database writer = Schema::open(path);
  writer.script("BEGIN IMMEDIATE; INSERT INTO clients VALUES ('C')");
  EXPECT_NO_THROW(Schema::open(path));
  writer.script("COMMIT");
}

TEST(SchemaTest, TheScriptsCreateNothingOnAFreshLedger) {
  TempFolder folder;
  Database db = Schema::open(folder / "ledger.sqlite3");
  EXPECT_TRUE(Schema::createsNothing(db, Schema::tables));
  EXPECT_TRUE(Schema::createsNothing(db, Schema::entryIndexes));
  db.script("DROP INDEX entries_replicas; CREATE TABLE entries_replicas (x)");
  EXPECT_FALSE(Schema::createsNothing(db, Schema::entryIndexes));
  EXPECT_TRUE(Schema::createsNothing(db, Schema::tables));
  db.script("DROP TABLE agent_connections");
  EXPECT_FALSE(Schema::createsNothing(db, Schema::tables));
  // A view of a table's name is no table.
  db.script("CREATE VIEW agent_connections AS SELECT 1");
  EXPECT_FALSE(Schema::createsNothing(db, Schema::tables));
}

// A current ledger made older in one respect: opening it finds that out and
// brings it back to the current shape.
struct Aging {
  std::string name;
  std::string change;
  std::string query;
  std::string expected;
};

void PrintTo(const Aging& aging, std::ostream* out) { *out << aging.name; }

class AgingTest : public ::testing::TestWithParam<Aging> {};

TEST_P(AgingTest, OpenBringsBackWhatAnOlderLedgerLacks) {
  TempFolder folder;
  const std::string path = folder / "ledger.sqlite3";
  std::string current;
  {
    Database db = Schema::open(path);
    current = shape(db);
    db.script(GetParam().change);
    ASSERT_NE(shape(db) + rows(db, GetParam().query), current + GetParam().expected);
  }
  Database db = Schema::open(path);
  EXPECT_EQ(shape(db), current);
  EXPECT_EQ(rows(db, GetParam().query), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    OneStepBehind, AgingTest,
    ::testing::Values(
        Aging{"TableOfTheScript", "DROP TABLE agent_connections", "SELECT name FROM sqlite_master WHERE name = 'agent_connections'",
              R"([["agent_connections"]])"},
        Aging{"IndexOfTheScript", "DROP INDEX usage_models", "SELECT name FROM sqlite_master WHERE name = 'usage_models'",
              R"([["usage_models"]])"},
        Aging{"EntryIndex", "DROP INDEX entries_replicas", "SELECT name FROM sqlite_master WHERE name = 'entries_replicas'",
              R"([["entries_replicas"]])"},
        Aging{"EntryColumn", "DROP INDEX entries_replicas; ALTER TABLE entries DROP COLUMN replica",
              "SELECT name FROM pragma_table_info('entries') WHERE name = 'replica'", R"([["replica"]])"},
        Aging{"FocusRuleColumn", "ALTER TABLE focus_rules DROP COLUMN app_id",
              "SELECT name FROM pragma_table_info('focus_rules') WHERE name = 'app_id'", R"([["app_id"]])"},
        Aging{"FocusRuleWithRequiredProject",
              "DROP TABLE focus_rules; " + std::string(Schema::focusRules).replace(Schema::focusRules.find("project TEXT"), 12,
                                                                                 "project TEXT NOT NULL"),
              "SELECT \"notnull\" FROM pragma_table_info('focus_rules') WHERE name = 'project'", "[[0]]"},
        Aging{"DuplicateFocusRules",
              "INSERT INTO focus_rules (id, field, keyword) VALUES ('b', 'app', 'Terminal'), ('a', 'app', 'Terminal')",
              "SELECT id FROM focus_rules", R"([["a"]])"},
        Aging{"SubscriptionProvider", "ALTER TABLE subscriptions DROP COLUMN provider",
              "SELECT name FROM pragma_table_info('subscriptions') WHERE name = 'provider'", R"([["provider"]])"},
        Aging{"ProjectWithoutClient", "INSERT INTO projects (name, kind) VALUES ('P', 'internal')",
              "SELECT name, client FROM projects", R"([["P", "Me"]])"},
        Aging{"RetroInputs", "ALTER TABLE diary_retros DROP COLUMN inputs",
              "SELECT name FROM pragma_table_info('diary_retros') WHERE name = 'inputs'", R"([["inputs"]])"},
        Aging{"DiaryRenaming", "DELETE FROM settings WHERE key = 'diary_late_workdays_renamed'",
              "SELECT key, value FROM settings", R"([["diary_late_workdays_renamed", "1"]])"}),
    [](const auto& info) { return info.param.name; });

TEST(SchemaTest, FolderThatCannotBeCreatedFailsTheOpen) {
  TempFolder folder;
  std::ofstream(folder / "file") << "in the way";
  try {
    Schema::open(folder / "file/sub/ledger.sqlite3");
    FAIL();
  } catch (const std::system_error& error) {
    EXPECT_NE(std::string(error.what()).find(folder / "file"), std::string::npos) << error.what();
  }
}

TEST(SchemaTest, FileThatIsNotADatabaseFailsTheOpen) {
  TempFolder folder;
  std::ofstream(folder / "ledger.sqlite3") << "this is not a database, just text long enough to have a header";
  try {
    Schema::open(folder / "ledger.sqlite3");
    FAIL();
  } catch (const SQLiteError& error) {
    EXPECT_EQ(error.code(), SQLITE_NOTADB);
    EXPECT_EQ(error.message(), "file is not a database");
  }
}

// Each fixture is a ledger as an earlier version left it; opening it must give
// the current shape and keep (or move, as the migrations say) its data.
struct Migration {
  std::string fixture;
  std::vector<std::pair<std::string, std::string>> expectations;
};

void PrintTo(const Migration& migration, std::ostream* out) { *out << migration.fixture; }

class MigrationTest : public ::testing::TestWithParam<Migration> {};

TEST_P(MigrationTest, OldLedgerOpensToTheCurrentSchema) {
  TempFolder folder;
  std::string current;
  {
    Database fresh = Schema::open(folder / "fresh.sqlite3");
    current = shape(fresh);
  }
  const std::string path = folder / "old.sqlite3";
  writeFixture(GetParam().fixture, path);
  Database db = Schema::open(path);
  EXPECT_EQ(shape(db), current);
  EXPECT_EQ(rows(db, "PRAGMA integrity_check"), R"([["ok"]])");
  EXPECT_EQ(rows(db, "PRAGMA foreign_key_check"), "[]");
  EXPECT_EQ(Store::setting(db, "diary_late_workdays_renamed"), "1");
  for (const auto& [sql, expected] : GetParam().expectations) EXPECT_EQ(rows(db, sql), expected) << sql;
  // A second open finds nothing left to do.
  const std::string after = shape(db) + rows(db, "SELECT * FROM focus_rules ORDER BY id") +
                            rows(db, "SELECT project, work_date FROM diary_entries ORDER BY 1, 2");
  Database again = Schema::open(path);
  EXPECT_EQ(shape(again) + rows(again, "SELECT * FROM focus_rules ORDER BY id") +
                rows(again, "SELECT project, work_date FROM diary_entries ORDER BY 1, 2"),
            after);
}

// Processes that open the same old ledger at once migrate it once: every open
// succeeds and the ledger ends as one open leaves it.
TEST_P(MigrationTest, ProcessesOpeningItAtOnceMigrateItOnce) {
  TempFolder folder;
  const std::string path = folder / "old.sqlite3";
  writeFixture(GetParam().fixture, path);
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < 4; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(start[1]);
      char go;
      const bool started = read(start[0], &go, 1) == 0;
      try {
        Schema::open(path);
        _exit(started ? 0 : 2);
      } catch (const std::exception&) {
        _exit(1);
      }
    }
    children.push_back(child);
  }
  close(start[0]);
  // Closing the pipe lets every child go at once.
  close(start[1]);
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  Database db = Schema::open(path);
  EXPECT_EQ(rows(db, "PRAGMA integrity_check"), R"([["ok"]])");
  for (const auto& [sql, expected] : GetParam().expectations) EXPECT_EQ(rows(db, sql), expected) << sql;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, MigrationTest,
    ::testing::Values(
        Migration{"v1_first_ledger.sql",
                  {
                      // Rebuilt with every rule kept; of r1 and r3 the smaller id stays.
                      {"SELECT * FROM focus_rules ORDER BY id",
                       R"([["r1", "window", "atlas", null, null, "Atlas", null, null], )"
                       R"(["r2", "window", "atlas", null, "review", "Atlas", null, null], )"
                       R"(["r4", "app", "Terminal", "com.apple.Terminal", null, "Notes", null, null]])"},
                      {"SELECT sql LIKE '%''domain''%' FROM sqlite_master WHERE name = 'focus_rules'", "[[1]]"},
                      // Projects without a client go to the default self client.
                      {"SELECT name, client FROM projects ORDER BY name",
                       R"([["Atlas", "Acme"], ["Garden", "Me"], ["Notes", "Me"]])"},
                      {"SELECT name FROM clients ORDER BY name", R"([["Acme"], ["Me"]])"},
                      // Old entries read 0 in the new counters and NULL elsewhere.
                      {"SELECT id, input, output, prompt_tokens, cache_write_1h, reasoning, tier, recorded_usd, "
                       "web_searches, dedupe_key, replica FROM entries ORDER BY id",
                       R"([["codex:1", 1200, 300, null, 0, 0, null, null, 0, null, 0], )"
                       R"(["time:aa", 0, 0, null, 0, 0, null, null, 0, null, 0]])"},
                      {"SELECT sql FROM sqlite_master WHERE name = 'entries_dedupe'",
                       R"([["CREATE INDEX entries_dedupe ON entries(dedupe_key) WHERE dedupe_key IS NOT NULL"]])"},
                      {"SELECT name, monthly_cents, provider FROM subscriptions", R"([["Max plan", 20000, null]])"},
                      {"SELECT * FROM focus_matches", R"([["b1", "app", "Terminal", null]])"},
                      {"SELECT key, value FROM settings ORDER BY key",
                       R"([["currency", "CHF"], ["diary_late_workdays_renamed", "1"]])"},
                  }},
        Migration{"v2_chrome_profiles.sql",
                  {
                      // Rebuilt because a rule needed a project; Chrome profiles survive.
                      {"SELECT * FROM focus_rules ORDER BY id",
                       R"([["d1", "domain", "acme.example", null, null, "Atlas", "Profile 1", null], )"
                       R"(["d2", "domain", "acme.example", null, null, "Atlas", null, null], )"
                       R"(["w1", "window", "home", null, "chores", "Home", null, null]])"},
                      {"SELECT \"notnull\" FROM pragma_table_info('focus_rules') WHERE name = 'project'", "[[0]]"},
                      // The self client named in the settings receives the project.
                      {"SELECT name, client FROM projects ORDER BY name", R"([["Atlas", "Acme"], ["Home", "Myself"]])"},
                      {"SELECT name FROM clients ORDER BY name", R"([["Acme"], ["Myself"]])"},
                      {"SELECT id, prompt_tokens, reasoning, tier, recorded_usd, web_searches, dedupe_key, replica FROM entries",
                       R"([["claude:7", 30, 5, "priority", "0.0123", 0, null, 0]])"},
                      {"SELECT * FROM chrome_profile_clients", R"([["Profile 1", "Acme"]])"},
                  }},
        Migration{"v3_diary.sql",
                  {
                      // Only app_id was missing: added, the table not rebuilt.
                      {"SELECT * FROM focus_rules ORDER BY id",
                       R"([["i1", "app", "Slack", null, null, null, null, null], )"
                       R"(["u1", "url", "https://acme.example/", null, null, "Atlas", "Profile 2", null]])"},
                      {"SELECT sql LIKE '%''app'',''window''%' FROM sqlite_master WHERE name = 'focus_rules'", "[[1]]"},
                      {"SELECT id, web_searches, dedupe_key, replica FROM entries", R"([["x:1", 2, "k1", 0]])"},
                      {"SELECT project, period, complete, inputs FROM diary_retros", R"([[null, "2025-02", 1, ""]])"},
                      // Late workdays move to their end day, newest first; Beta's end day was taken.
                      {"SELECT project, work_date, revision, edits FROM diary_entries ORDER BY project, work_date",
                       R"([["Atlas", "2025-03-11", 1, "{}"], ["Atlas", "2025-03-12", 2, "{\"headline\": \"kept\"}"], )"
                       R"(["Beta", "2025-03-10", 1, "{}"], ["Beta", "2025-03-11", 1, "{}"]])"},
                      {"SELECT value FROM settings WHERE key = 'diary_cutoff'", R"([["18:00"]])"},
                  }}),
    [](const auto& info) { return info.param.fixture.substr(0, info.param.fixture.find('.')); });

}  // namespace
}  // namespace pendrel
