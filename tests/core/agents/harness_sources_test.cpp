// The harness source table: roots from the environment or the defaults, the listers over a built tree, and the DeepSeek Harness file choice.
#include "core/agents/harness_sources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;

class HarnessSourcesTest : public ::testing::Test {
 protected:
  std::vector<std::string> relative(const std::vector<std::string>& paths) const {
    std::vector<std::string> result;
    for (const std::string& path : paths) {
      result.push_back(path.starts_with(folder_.path()) ? path.substr(folder_.path().size() + 1) : path);
    }
    return result;
  }

  void touch(std::initializer_list<const char*> files) {
    for (const char* file : files) folder_.write(file, "x");
  }

  test::TempFolder folder_;
  const std::string home_ = folder_ / "home";
  test::ScopedVariable homeVariable_{"HOME", home_};
  test::ScopedVariable xdg_{"XDG_CONFIG_HOME", nullptr};
  test::ScopedVariable appData_{"APPDATA", nullptr};
};

TEST_F(HarnessSourcesTest, NamesAndOrder) {
  ASSERT_EQ(Harnesses::names().size(), 17u);
  EXPECT_EQ(Harnesses::names()[4], (std::pair<std::string, std::string>{"hermes", "Hermes Agent"}));
  EXPECT_EQ(Harnesses::readingOrder().size(), 17u);
  EXPECT_EQ(Harnesses::readingOrder()[12], "antigravity");
  EXPECT_EQ(Harnesses::readingOrder()[16], "zcode");
  for (const auto& [id, name] : Harnesses::names()) {
    EXPECT_NE(std::find(Harnesses::readingOrder().begin(), Harnesses::readingOrder().end(), id),
              Harnesses::readingOrder().end())
        << id;
  }
}

TEST_F(HarnessSourcesTest, EnvironmentTable) {
  struct Case {
    const char* variable;
    std::optional<std::string> value;
    std::function<std::vector<std::string>()> roots;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"AMP_DATA_DIR", "/a, ,/b", [] { return Harnesses::listing("amp").directories; }, {"/a/threads", "/b/threads"}},
      {"AMP_DATA_DIR", " , ,", [] { return Harnesses::listing("amp").directories; },
       {home_ + "/.local/share/amp/threads"}},
      {"COPILOT_HOME", "/c1,/c2", Harnesses::copilotRoots, {"/c1,/c2"}},
      {"COPILOT_HOME", "  ", Harnesses::copilotRoots, {home_ + "/.copilot"}},
      {"GROK_HOME", " ~/g ", Harnesses::grokRoots, {home_ + "/g"}},
      {"CODEBUFF_DATA_DIR", std::nullopt, Harnesses::codebuffRoots,
       {home_ + "/.config/manicode", home_ + "/.config/manicode-dev", home_ + "/.config/manicode-staging"}},
      {"OPENCLAW_DIR", std::nullopt, Harnesses::openclawRoots,
       {home_ + "/.openclaw", home_ + "/.clawdbot", home_ + "/.moltbot", home_ + "/.moldbot"}},
      {"KIMI_DATA_DIR", "~", Harnesses::kimiRoots, {home_}},
      {"DSH_HOME", "/d,/d/", Harnesses::dshRoots, {"/d"}},
      {"ANTIGRAVITY_DATA_DIR", std::nullopt, [] { return Harnesses::antigravityRoots(); },
       {home_ + "/.gemini/antigravity/conversations", home_ + "/.gemini/antigravity-cli/conversations",
        home_ + "/.gemini/antigravity-ide/conversations", home_ + "/.gemini/antigravity-backup/conversations",
        home_ + "/.gemini/antigravity-acp/conversations", home_ + "/.config/antigravity/conversations"}},
  };
  for (const Case& c : cases) {
    test::ScopedVariable variable(c.variable, c.value);
    EXPECT_EQ(c.roots(), c.expected) << c.variable << "=" << c.value.value_or("(unset)");
  }
}

TEST_F(HarnessSourcesTest, ClineRoots) {
  const auto defaults = Harnesses::clineRoots();
  ASSERT_EQ(defaults.size(), 16u);
  EXPECT_EQ(defaults[0], home_ + "/.cline");
  EXPECT_EQ(defaults[1], home_ + "/Library/Application Support/Code/User/globalStorage/saoudrizwan.claude-dev");
  EXPECT_EQ(defaults[10], home_ + "/.config/VSCodium/User/globalStorage/saoudrizwan.claude-dev");
  EXPECT_EQ(defaults[15], home_ + "/AppData/Roaming/VSCodium/User/globalStorage/saoudrizwan.claude-dev");
  {
    // Taken as they are: neither trimmed nor expanded.
    test::ScopedVariable xdg("XDG_CONFIG_HOME", "~/cfg ");
    test::ScopedVariable appData("APPDATA", "C:/Users/u");
    const auto moved = Harnesses::clineRoots();
    EXPECT_EQ(moved[6], "~/cfg /Code/User/globalStorage/saoudrizwan.claude-dev");
    EXPECT_EQ(moved[11], "C:/Users/u/Code/User/globalStorage/saoudrizwan.claude-dev");
  }
  fs::create_directories(folder_ / "cline");
  fs::create_directory_symlink(folder_ / "cline", folder_ / "cline-link");
  test::ScopedVariable variable("CLINE_DATA_DIR", folder_ / "cline-link" + "," + folder_ / "cline");
  EXPECT_EQ(Harnesses::clineRoots(), std::vector<std::string>{folder_ / "cline-link"});
}

TEST_F(HarnessSourcesTest, AntigravityTakesTheConversationsFolderWhenThereIsOne) {
  fs::create_directories(folder_ / "x/conversations");
  fs::create_directories(folder_ / "y");
  test::ScopedVariable variable("ANTIGRAVITY_DATA_DIR", folder_ / "x," + folder_ / "y");
  EXPECT_EQ(relative(Harnesses::antigravityRoots()), (std::vector<std::string>{"x/conversations", "y"}));
}

TEST_F(HarnessSourcesTest, DatabaseHarnesses) {
  touch({"h1/state.db", "k/kilo.db", "z/cli/db/db.sqlite", "home/.local/share/Block/goose/sessions/sessions.db",
         "g/data/sessions/sessions.db"});
  test::ScopedVariable hermes("HERMES_HOME", folder_ / "h1," + folder_ / "h2");
  test::ScopedVariable kilo("KILO_DATA_DIR", folder_ / "k");
  test::ScopedVariable zcode("ZCODE_HOME", folder_ / "none");
  EXPECT_EQ(relative(Harnesses::hermesDatabases()), std::vector<std::string>{"h1/state.db"});
  EXPECT_EQ(relative(Harnesses::kiloDatabases()), std::vector<std::string>{"k/kilo.db"});
  EXPECT_EQ(Harnesses::zcodeDatabases(), std::vector<std::string>{});
  EXPECT_EQ(relative(Harnesses::gooseDatabases()),
            std::vector<std::string>{"home/.local/share/Block/goose/sessions/sessions.db"});
  {
    test::ScopedVariable goose("GOOSE_PATH_ROOT", folder_ / "g");
    EXPECT_EQ(relative(Harnesses::gooseDatabases()), std::vector<std::string>{"g/data/sessions/sessions.db"});
  }
  {
    // The defaults are not looked at once the variable names a folder.
    test::ScopedVariable goose("GOOSE_PATH_ROOT", "~/g");
    EXPECT_EQ(Harnesses::gooseDatabases(), std::vector<std::string>{});
  }
  // Found when the listing is made, not looked for again.
  const Harnesses::Listing hermesListing = Harnesses::listing("hermes");
  EXPECT_TRUE(hermesListing.database);
  EXPECT_EQ(relative(hermesListing.directories), std::vector<std::string>{"h1"});
  fs::remove(folder_ / "h1/state.db");
  EXPECT_EQ(relative(hermesListing.files()), std::vector<std::string>{"h1/state.db"});
  const Harnesses::Listing zcodeListing = Harnesses::listing("zcode");
  EXPECT_TRUE(zcodeListing.directories.empty());
  EXPECT_TRUE(zcodeListing.files().empty());
}

TEST_F(HarnessSourcesTest, FileListers) {
  touch({"pi/a/s.jsonl", "pi/subagent-artifacts/b.jsonl", "pi/c/subagent-artifacts.jsonl", "pi/d/.hidden/e.jsonl",
         "oc/agents/main/sessions/s.jsonl", "oc/s.jsonl.deleted.2024", "oc/s.jsonl.reset.1", "oc/x/openclaw-agent.sqlite",
         "oc/notes.json", "kimi/sessions/a/b/wire.jsonl", "kimi/sessions/a/b/agents/c/wire.jsonl",
         "kimi/sessions/a/wire.jsonl", "qwen/projects/p/chats/c.jsonl", "qwen/projects/p/chats/archive/d.jsonl",
         "qwen/projects/p/chats/archive/old/e.jsonl", "cl/tasks/t/ui_messages.json", "cl/data/sessions/s/s.messages.json",
         "cl/sessions/s/s.messages.json", "cl/data/tasks/t/ui_messages.json"});
  test::ScopedVariable pi("PI_AGENT_DIR", folder_ / "pi");
  const Harnesses::Listing piListing = Harnesses::listing("pi");
  EXPECT_EQ(relative(piListing.files()),
            (std::vector<std::string>{"pi/a/s.jsonl", "pi/c/subagent-artifacts.jsonl", "pi/d/.hidden/e.jsonl"}));
  // Listed afresh on each call.
  touch({"pi/f.jsonl"});
  EXPECT_EQ(piListing.files().size(), 4u);
  EXPECT_FALSE(piListing.database);

  EXPECT_EQ(relative(Harnesses::openclawFiles({folder_ / "oc"})),
            (std::vector<std::string>{"oc/agents/main/sessions/s.jsonl", "oc/s.jsonl.deleted.2024",
                                      "oc/s.jsonl.reset.1", "oc/x/openclaw-agent.sqlite"}));
  EXPECT_EQ(relative(Harnesses::kimiFiles({folder_ / "kimi"})),
            (std::vector<std::string>{"kimi/sessions/a/b/agents/c/wire.jsonl", "kimi/sessions/a/b/wire.jsonl"}));
  EXPECT_EQ(relative(Harnesses::qwenFiles({folder_ / "qwen"})),
            (std::vector<std::string>{"qwen/projects/p/chats/archive/d.jsonl", "qwen/projects/p/chats/c.jsonl"}));
  EXPECT_EQ(relative(Harnesses::clineFiles({folder_ / "cl"})),
            (std::vector<std::string>{"cl/data/sessions/s/s.messages.json", "cl/data/tasks/t/ui_messages.json",
                                      "cl/sessions/s/s.messages.json", "cl/tasks/t/ui_messages.json"}));
}

TEST_F(HarnessSourcesTest, DeepSeekHarnessKeepsOneLogPerSession) {
  touch({"dsh/sessions/a/1/session.jsonl", "dsh/sessions/a/1/session.v2.jsonl.zstd", "dsh/sessions/a/1/session.v2.jsonl",
         "dsh/sessions/a/2/session.jsonl", "dsh/sessions/a/2/session.v3.jsonl.zstd", "dsh/sessions/a/2/session.v2.jsonl",
         "dsh/sessions/a/3/session.jsonl.zstd", "dsh/sessions/a/3/session.v1.jsonl.zstd",
         "dsh/sessions/a/4/session.json", "dsh/sessions/a/4/sessions.jsonl", "dsh/sessions/a/4/session.vx.jsonl",
         "dsh/sessions/a/5/session.v99999999999999999999.jsonl", "dsh/sessions/a/5/session.v2.jsonl.zstd"});
  EXPECT_EQ(relative(Harnesses::dshFiles({folder_ / "dsh"})),
            (std::vector<std::string>{"dsh/sessions/a/1/session.v2.jsonl", "dsh/sessions/a/2/session.v3.jsonl.zstd",
                                      "dsh/sessions/a/3/session.jsonl.zstd", "dsh/sessions/a/5/session.v2.jsonl.zstd"}));
}

TEST_F(HarnessSourcesTest, OnlyHarnessesWithReadersBecomeSources) {
  for (const FileSource& source : Harnesses::fileSources()) {
    EXPECT_TRUE(source.read) << source.name;
    EXPECT_TRUE(source.files) << source.name;
  }
  for (const std::string& id : Harnesses::readingOrder()) EXPECT_TRUE(Harnesses::listing(id).files) << id;
}

}  // namespace
}  // namespace pendrel
