// Codex thread details from a Codex home's global state, threads database and session index.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/model/core/codex_chat_details.h"
#include "core/engine/ledger/database.h"
#include "tests/support/temp_folder.h"

namespace pendrel::AgentChatMetadata {

void PrintTo(const Details& details, std::ostream* out) {
  *out << "{" << details.title.value_or("-") << " | " << details.context.value_or("-") << " | "
       << details.claudeDesktopID.value_or("-") << "}";
}

namespace {

const std::string threadsTables =
    "CREATE TABLE threads (id TEXT PRIMARY KEY, name TEXT, title TEXT, project_id TEXT, thread_section_id TEXT);"
    "CREATE TABLE projects (id TEXT PRIMARY KEY, name TEXT);"
    "CREATE TABLE thread_sections (id TEXT PRIMARY KEY, name TEXT);";

// A Codex home in a temporary folder; each file is written only when given.
class CodexHome {
 public:
  explicit CodexHome(const test::TempFolder& folder, const std::string& name) : path_(folder / name) {
    folder.write(name + "/.keep", "");
  }
  const std::string& path() const { return path_; }

  void globalState(const std::string& text) const { write(".codex-global-state.json", text); }
  void index(const std::string& text) const { write("session_index.jsonl", text); }
  Database database(const std::string& script) const {
    Database db(path_ + "/state_5.sqlite");
    db.script(script);
    return db;
  }

 private:
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ + "/" + name, std::ios::binary) << text;
  }
  std::string path_;
};

const std::string fullGlobalState = R"({
  "thread-titles": {"titles": {"t-state": "From the state", "t-empty-state": "", "t-number": 7}},
  "thread-project-assignments": {"t-local": {"projectId": "p1"}, "t-both": {"projectId": "p1"},
                                 "t-empty-local": {"projectId": "p2"}, "t-bad-assignment": {"projectId": 4}},
  "local-projects": {"p1": {"name": "Local app"}, "p2": {"name": ""}}
})";

const std::string fullDatabase = threadsTables + R"(
  INSERT INTO projects VALUES ('P', 'Website'), ('Q', '');
  INSERT INTO thread_sections VALUES ('S', 'Today');
  INSERT INTO threads VALUES
    ('t-state', 'Db name', 'Db title', NULL, NULL),
    ('t-empty-state', 'Db name', NULL, NULL, NULL),
    ('t-name', 'Thread name', 'Thread title', 'P', 'S'),
    ('t-title', '', 'Only the title', 'P', NULL),
    ('t-section', NULL, NULL, NULL, 'S'),
    ('t-both', NULL, NULL, 'P', NULL),
    ('t-local', NULL, NULL, NULL, NULL),
    ('t-empty-project', NULL, 'Untitled project', 'Q', NULL),
    ('t-nothing', NULL, NULL, 'missing', 'missing'),
    ('t-index', 'Db name', NULL, NULL, NULL),
    (X'3432', 'A blob id', NULL, NULL, NULL),
    ('t-unwanted', 'Not asked for', NULL, 'P', 'S');
)";

const std::string fullIndex =
    "{\"id\":\"t-index\",\"thread_name\":\"First index name\"}\n"
    "\n"
    "{\"id\":\"t-index\",\"thread_name\":\"Last index name\"}\n"
    "{\"id\":\"t-index\",\"thread_name\":\"\"}\n"
    "{\"id\":\"t-empty-state\",\"thread_name\":\"Index name\"}\n"
    "{\"id\":\"t-index\",\"thread_name\":\"Broken\"\n"
    "not json at all\n"
    "[\"t-index\", \"An array\"]\n"
    "{\"id\":\"t-new\",\"thread_name\":\"Only in the index\"}\r\n"
    "{\"id\":\"t-name-number\",\"thread_name\":12}";

const ChatIDs everyThread{"t-state",  "t-empty-state",   "t-name",    "t-title",         "t-section",
                          "t-both",   "t-local",         "t-nothing", "t-empty-project", "t-index",
                          "t-number", "t-bad-assignment", "t-new",    "t-name-number",   "t-empty-local",
                          "42",       "t-missing"};

struct Expected {
  std::string id;
  std::optional<Details> details;
};

void expectDetails(const DetailsByChat& result, const std::vector<Expected>& cases) {
  for (const Expected& c : cases) {
    const auto found = result.find(c.id);
    EXPECT_EQ(found == result.end() ? std::nullopt : std::optional(found->second), c.details) << c.id;
  }
}

// Every rule of one home: title precedence, contexts and what gives no entry.
TEST(CodexChatDetails, OneHomeCombinesItsThreeSources) {
  const test::TempFolder folder;
  const CodexHome home(folder, "codex");
  home.globalState(fullGlobalState);
  home.database(fullDatabase);
  home.index(fullIndex);
  const DetailsByChat result = codexDetails(everyThread, {home.path()});
  expectDetails(result, {
                            {"t-state", Details{"From the state", std::nullopt}},
                            {"t-empty-state", Details{"Index name", std::nullopt}},
                            {"t-name", Details{"Thread name", "Website / Today"}},
                            {"t-title", Details{"Only the title", "Website"}},
                            {"t-section", Details{std::nullopt, "Today"}},
                            // The database's project comes before the assigned local project.
                            {"t-both", Details{std::nullopt, "Website"}},
                            {"t-local", Details{std::nullopt, "Local app"}},
                            {"t-empty-project", Details{"Untitled project", std::nullopt}},
                            {"t-index", Details{"Last index name", std::nullopt}},
                            {"t-new", Details{"Only in the index", std::nullopt}},
                            {"t-nothing", std::nullopt},
                            {"t-number", std::nullopt},
                            {"t-bad-assignment", std::nullopt},
                            {"t-name-number", std::nullopt},
                            {"t-empty-local", std::nullopt},
                            {"42", std::nullopt},
                            {"t-missing", std::nullopt},
                            {"t-unwanted", std::nullopt},
                        });
}

// Without the projects and sections tables the plain statement still gives
// titles; projects then come from the global state alone.
TEST(CodexChatDetails, ADatabaseWithoutProjectTablesStillGivesTitles) {
  const test::TempFolder folder;
  const CodexHome home(folder, "codex");
  home.globalState(fullGlobalState);
  home.database(
      "CREATE TABLE threads (id TEXT PRIMARY KEY, name TEXT, title TEXT, project_id TEXT);"
      "INSERT INTO threads VALUES ('t-name', 'A name', 'Thread title', 'P'), ('t-local', NULL, 'Local title', NULL),"
      " ('t-section', NULL, '', NULL);");
  expectDetails(codexDetails(everyThread, {home.path()}), {
                                                              {"t-name", Details{"Thread title", std::nullopt}},
                                                              {"t-local", Details{"Local title", "Local app"}},
                                                              {"t-section", std::nullopt},
                                                          });
}

// A source that is missing, malformed or of another shape adds nothing, and the others still count.
TEST(CodexChatDetails, ABrokenSourceAddsNothing) {
  const std::string stateTitle = R"({"thread-titles": {"titles": {"t-state": "From the state"}}})";
  const std::string dbTitle = threadsTables + "INSERT INTO threads VALUES ('t-name', 'Thread name', NULL, NULL, NULL);";
  const std::string indexTitle = "{\"id\":\"t-index\",\"thread_name\":\"From the index\"}\n";
  struct Case {
    std::string label;
    std::optional<std::string> state;
    std::optional<std::string> database;
    std::optional<std::string> databaseBytes;
    std::optional<std::string> index;
    std::vector<std::string> titled;
  };
  const std::vector<Case> cases{
      {"all three", stateTitle, dbTitle, std::nullopt, indexTitle, {"t-index", "t-name", "t-state"}},
      {"no files", std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}},
      {"state not JSON", "{\"thread-titles\": ", dbTitle, std::nullopt, indexTitle, {"t-index", "t-name"}},
      {"state an array", "[1, 2]", dbTitle, std::nullopt, indexTitle, {"t-index", "t-name"}},
      {"titles not an object", R"({"thread-titles": {"titles": ["t-state"]}})", dbTitle, std::nullopt, indexTitle,
       {"t-index", "t-name"}},
      {"database not SQLite", stateTitle, std::nullopt, "not a database, only text", indexTitle,
       {"t-index", "t-state"}},
      {"database without threads", stateTitle, "CREATE TABLE other (id TEXT);", std::nullopt, indexTitle,
       {"t-index", "t-state"}},
      {"index not UTF-8", stateTitle, dbTitle, std::nullopt, "{\"id\":\"t-index\",\"thread_name\":\"\xff\"}\n",
       {"t-name", "t-state"}},
  };
  for (const Case& c : cases) {
    const test::TempFolder folder;
    const CodexHome home(folder, "codex");
    if (c.state) home.globalState(*c.state);
    if (c.database) home.database(*c.database);
    if (c.databaseBytes) folder.write("codex/state_5.sqlite", *c.databaseBytes);
    if (c.index) home.index(*c.index);
    const DetailsByChat result = codexDetails({"t-state", "t-name", "t-index"}, {home.path()});
    std::vector<std::string> titled;
    for (const std::string id : {"t-index", "t-name", "t-state"}) {
      if (result.contains(id)) titled.push_back(id);
    }
    EXPECT_EQ(titled, c.titled) << c.label;
  }
}

// A writer holding the database makes the reader give up after its short
// wait: the call returns, with the other sources' details.
TEST(CodexChatDetails, ADatabaseHeldByAWriterIsGivenUp) {
  const test::TempFolder folder;
  const CodexHome home(folder, "codex");
  home.globalState(R"({"thread-titles": {"titles": {"t-state": "From the state"}}})");
  home.index("{\"id\":\"t-index\",\"thread_name\":\"From the index\"}\n");
  Database writer = home.database(threadsTables + "INSERT INTO threads VALUES ('t-name', 'Thread name', NULL, NULL, NULL);");
  writer.script("BEGIN EXCLUSIVE");
  const DetailsByChat held = codexDetails({"t-state", "t-name", "t-index"}, {home.path()});
  expectDetails(held, {{"t-state", Details{"From the state"}}, {"t-index", Details{"From the index"}}, {"t-name", {}}});
  writer.script("COMMIT");
  expectDetails(codexDetails({"t-name"}, {home.path()}), {{"t-name", Details{"Thread name"}}});
}

// In write-ahead-log mode a writer's open transaction bars no reader: the
// committed threads are read, the uncommitted ones not yet.
TEST(CodexChatDetails, AWriteAheadLogDatabaseIsReadBesideItsWriter) {
  const test::TempFolder folder;
  const CodexHome home(folder, "codex");
  Database writer = home.database("PRAGMA journal_mode = WAL;" + threadsTables +
                                  "INSERT INTO threads VALUES ('t-name', 'Thread name', NULL, NULL, NULL);");
  writer.script("BEGIN IMMEDIATE; INSERT INTO threads VALUES ('t-new', 'Uncommitted', NULL, NULL, NULL)");
  expectDetails(codexDetails({"t-name", "t-new"}, {home.path()}), {{"t-name", Details{"Thread name"}}, {"t-new", {}}});
  writer.script("COMMIT");
  expectDetails(codexDetails({"t-new"}, {home.path()}), {{"t-new", Details{"Uncommitted"}}});
}

// The first home that gives a thread a title or a context gives all of it;
// a later home fills in only threads no earlier home knew.
TEST(CodexChatDetails, TheFirstHomeThatKnowsAThreadWins) {
  const test::TempFolder folder;
  const CodexHome first(folder, "first");
  const CodexHome second(folder, "second");
  first.index("{\"id\":\"t-shared\",\"thread_name\":\"First title\"}\n");
  first.database(threadsTables + "INSERT INTO threads VALUES ('t-bare', NULL, NULL, NULL, NULL);");
  second.database(threadsTables +
                  "INSERT INTO projects VALUES ('P', 'Website');"
                  "INSERT INTO threads VALUES ('t-shared', 'Second title', NULL, 'P', NULL),"
                  " ('t-bare', 'Bare in the first', NULL, NULL, NULL), ('t-second', 'Only second', NULL, 'P', NULL);");
  const ChatIDs ids{"t-shared", "t-bare", "t-second"};
  expectDetails(codexDetails(ids, {first.path(), second.path()}),
                {
                    {"t-shared", Details{"First title", std::nullopt}},
                    {"t-bare", Details{"Bare in the first", std::nullopt}},
                    {"t-second", Details{"Only second", "Website"}},
                });
  expectDetails(codexDetails(ids, {second.path(), first.path()}),
                {{"t-shared", Details{"Second title", "Website"}}});
  EXPECT_TRUE(codexDetails({}, {first.path(), second.path()}).empty());
}

}  // namespace
}  // namespace pendrel::AgentChatMetadata
