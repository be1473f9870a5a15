// One sync over a fixture home that holds a history of every agent whose reader exists: each agent's usage arrives, and a second sync reads no file again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "core/agents/antigravity_reader.h"
#include "core/agents/gemini_reader.h"
#include "core/agents/sync.h"
#include "core/engine/ledger/schema.h"
#include "core/platform/files.h"
#include "tests/core/agents/antigravity_fixture.h"
#include "tests/core/agents/reader_golden.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;

// Places the fixture folder tests/fixtures/agents/<agent> with its subfolders
// under the home at `where`: golden files are left out, and a "<name>.sql"
// script becomes the database "<name>".
std::function<void(const std::string&)> placedFixtures(const std::string& agent, const std::string& where) {
  return [agent, where](const std::string& home) {
    const fs::path from = test::fixtureFolder(agent);
    const fs::path to = home + "/" + where;
    fs::create_directories(to);
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
      const fs::path target = to / entry.path().lexically_relative(from);
      const std::string name = target.filename();
      if (entry.is_directory()) {
        fs::create_directories(target);
      } else if (name.ends_with(".sql")) {
        test::makeDatabase(target.parent_path() / name.substr(0, name.size() - 4), *readRegularFile(entry.path()));
      } else if (!name.ends_with(".golden.json")) {
        fs::copy_file(entry.path(), target);
      }
    }
  };
}

// Makes the database of the agent's fixture script at `where` under the home,
// for agents whose database name is not the script's.
std::function<void(const std::string&)> placedDatabase(const std::string& agent, const std::string& script,
                                                       const std::string& where) {
  return [agent, script, where](const std::string& home) {
    const fs::path to = home + "/" + where;
    fs::create_directories(to.parent_path());
    test::makeDatabase(to, test::fixtureText(agent, script));
  };
}

// Where each agent's history lies in the fixture home, by agent id.
struct AgentHome {
  std::string provider;
  std::function<void(const std::string& home)> place;
};

const std::vector<AgentHome>& agentHomes() {
  static const std::vector<AgentHome> homes = {
      {"codex", placedFixtures("codex", ".codex/sessions/2025/04/01")},
      {"claude", placedFixtures("claude", ".claude/projects/p")},
      {"opencode", placedFixtures("opencode", ".local/share/opencode")},
      {"gemini", placedFixtures("gemini", ".gemini/tmp/project/chats")},
      {"antigravity",
       [](const std::string& home) {
         fs::create_directories(home + "/.gemini/antigravity/conversations");
         test::makeDatabase(home + "/.gemini/antigravity/conversations/c.db", test::antigravityConversation());
       }},
      {"amp", placedFixtures("amp", ".local/share/amp/threads")},
      {"droid", placedFixtures("droid", ".factory/sessions")},
      {"codebuff", placedFixtures("codebuff", ".config")},
      {"cline", placedFixtures("cline", ".cline")},
      {"pi", placedFixtures("pi", ".pi/agent/sessions")},
      {"openclaw",
       [](const std::string& home) {
         placedFixtures("openclaw/agents", ".openclaw/agents")(home);
         placedDatabase("openclaw", "openclaw-agent.sql", ".openclaw/agents/main/openclaw-agent.sqlite")(home);
       }},
      {"kimi", placedFixtures("kimi/root", ".kimi")},
      {"qwen", placedFixtures("qwen", ".qwen")},
      {"copilot", placedFixtures("copilot", ".copilot")},
      {"grok", placedFixtures("grok", ".grok")},
      {"dsh", placedFixtures("dsh", ".dsh")},
      {"hermes", placedDatabase("hermes", "state.sql", ".hermes/state.db")},
      {"goose", placedDatabase("goose", "sessions.sql", ".local/share/goose/sessions/sessions.db")},
      {"kilo", placedDatabase("kilo", "kilo.sql", ".local/share/kilo/kilo.db")},
      {"zcode", placedDatabase("zcode", "db.sql", ".zcode/cli/db/db.sqlite")},
  };
  return homes;
}

// The agents the sync has a reader for: its file sources and the OpenCode step.
std::set<std::string> agentsWithReaders() {
  std::set<std::string> agents = {"opencode"};
  for (const FileSource& source : Sync::fileSources(std::nullopt, std::nullopt)) agents.insert(source.name);
  return agents;
}

class SyncHomeTest : public ::testing::Test {
 protected:
  test::TempFolder folder_;
  const std::string home_ = folder_ / "home";
  test::ScopedVariable homeVariable_{"HOME", home_};
  // Every variable that could move an agent's folder away from the home.
  std::vector<std::unique_ptr<test::ScopedVariable>> cleared_ = [] {
    std::vector<std::unique_ptr<test::ScopedVariable>> variables;
    for (const char* name :
         {"CODEX_HOME", "CLAUDE_CONFIG_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "OPENCODE_DB", "APPDATA",
          "AMP_DATA_DIR", "DROID_SESSIONS_DIR", "CODEBUFF_DATA_DIR", "CLINE_DATA_DIR", "PI_AGENT_DIR",
          "OPENCLAW_DIR", "KIMI_DATA_DIR", "QWEN_DATA_DIR", "COPILOT_HOME", "GEMINI_DATA_DIR", "GROK_HOME",
          "DSH_HOME", "ANTIGRAVITY_DATA_DIR", "HERMES_HOME", "GOOSE_PATH_ROOT", "KILO_DATA_DIR", "ZCODE_HOME"}) {
      variables.push_back(std::make_unique<test::ScopedVariable>(name, nullptr));
    }
    return variables;
  }();
  Database ledger_ = Schema::open(folder_ / "ledger.sqlite3");
};

TEST_F(SyncHomeTest, EveryAgentImportedOnceThenNothingReadAgain) {
  std::set<std::string> placed;
  for (const AgentHome& agent : agentHomes()) {
    agent.place(home_);
    placed.insert(agent.provider);
  }
  const std::set<std::string> expected = agentsWithReaders();
  // Every agent with a reader has its fixture here.
  EXPECT_EQ(placed, expected);

  const auto sync = [&] { return Sync::run(ledger_, {}, Sync::fileSources(std::nullopt, std::nullopt)); };
  const JSON first = sync();
  EXPECT_EQ(first["files_deferred"], JSON(0));
  EXPECT_EQ(first["source_errors"], JSON::array());
  std::set<std::string> imported;
  for (const Row& row : ledger_.query("SELECT DISTINCT provider FROM entries")) imported.insert(*row[0].stringValue());
  EXPECT_EQ(imported, expected);

  // Only OpenCode's database is read on every sync.
  const std::string before = testing::rows(ledger_, "SELECT * FROM entries ORDER BY id");
  const JSON second = sync();
  EXPECT_EQ(second["files_read"], JSON(1));
  EXPECT_EQ(second["files_unchanged"], JSON(*first["files_read"].intValue() - 1));
  EXPECT_EQ(second["files_deferred"], JSON(0));
  EXPECT_EQ(testing::rows(ledger_, "SELECT * FROM entries ORDER BY id"), before);
}

// Every agent's files handed to the writer one item at a time store what
// they store whole.
TEST_F(SyncHomeTest, EveryAgentBatchedStoresWhatWholeStores) {
  for (const AgentHome& agent : agentHomes()) agent.place(home_);
  Database batched = Schema::open(folder_ / "batched.sqlite3");
  Sync::Options oneAtATime;
  oneAtATime.streamBatch = 1;
  const JSON whole = Sync::run(ledger_, {}, Sync::fileSources(std::nullopt, std::nullopt));
  const JSON stats = Sync::run(batched, oneAtATime, Sync::fileSources(std::nullopt, std::nullopt));
  EXPECT_EQ(stats.pythonText(2), whole.pythonText(2));
  for (const char* query : {"SELECT * FROM entries ORDER BY rowid", "SELECT * FROM sources ORDER BY rowid",
                            "SELECT * FROM settings ORDER BY key"}) {
    EXPECT_EQ(testing::rows(batched, query), testing::rows(ledger_, query)) << query;
  }
}

TEST_F(SyncHomeTest, ReadersGiveTheSameItemsOnManyThreadsAtOnce) {
  for (const AgentHome& agent : agentHomes()) agent.place(home_);
  const std::vector<std::pair<FileSource::Reader, std::string>> files = {
      {Harnesses::antigravityEntries, home_ + "/.gemini/antigravity/conversations/c.db"},
      {Harnesses::geminiEntries, home_ + "/.gemini/tmp/project/chats/session.json"},
      {Harnesses::geminiEntries, home_ + "/.gemini/tmp/project/chats/replies.jsonl"},
      {Harnesses::geminiEntries, home_ + "/.gemini/tmp/project/chats/stats.jsonl"},
  };
  const auto readAll = [&] {
    std::string text;
    for (const auto& [reader, path] : files) {
      ImportStats stats;
      for (const ImportItem& item : reader(path, stats)) text += item.toJSON().compactText();
    }
    return text;
  };
  const std::string alone = readAll();
  std::vector<std::string> found(8);
  std::vector<std::thread> threads;
  for (std::string& result : found) threads.emplace_back([&result, &readAll] { result = readAll(); });
  for (std::thread& thread : threads) thread.join();
  for (const std::string& result : found) EXPECT_EQ(result, alone);
}

}  // namespace
}  // namespace pendrel
