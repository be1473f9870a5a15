// AgentLogs' folders with the environment set per case.
#include "core/agents/agent_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/platform/folders.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using Folders = std::vector<std::string>;

struct Environment {
  std::optional<std::string> codexHome;
  std::optional<std::string> claudeConfig;
  std::optional<std::string> xdgConfig;
};

class AgentFoldersTest : public ::testing::Test {
 protected:
  // HOME is the temporary folder; the three agent variables as the case says.
  void apply(const Environment& environment) {
    codex_.emplace("CODEX_HOME", environment.codexHome);
    claude_.emplace("CLAUDE_CONFIG_DIR", environment.claudeConfig);
    xdg_.emplace("XDG_CONFIG_HOME", environment.xdgConfig);
  }

  test::TempFolder folder_;
  const std::string h_ = folder_.path();
  test::ScopedVariable home_{"HOME", h_};
  std::optional<test::ScopedVariable> codex_;
  std::optional<test::ScopedVariable> claude_;
  std::optional<test::ScopedVariable> xdg_;
};

TEST_F(AgentFoldersTest, HomesAndRoots) {
  struct Case {
    std::string name;
    Environment environment;
    Folders codexHomes;
    Folders claudeHomes;
    Folders codexRoots;
    Folders claudeRoots;
  };
  const std::string h = h_;
  const Case cases[] = {
      {"nothing set",
       {},
       {h + "/.codex"},
       {h + "/.config/claude", h + "/.claude"},
       {h + "/.codex/sessions", h + "/.codex/archived_sessions"},
       {h + "/.config/claude/projects", h + "/.claude/projects"}},
      {"codex list with blanks and a repeat",
       {" , ~/a ,~/a,/b", {}, {}},
       {h + "/a", h + "/a", "/b"},
       {h + "/.config/claude", h + "/.claude"},
       {h + "/a/sessions", h + "/a/archived_sessions", "/b/sessions", "/b/archived_sessions"},
       {h + "/.config/claude/projects", h + "/.claude/projects"}},
      {"only commas and blanks", {" , ,", {}, {}}, {h + "/.codex"}, {}, {}, {}},
      {"claude config replaces both defaults", {{}, "/x", {}}, {}, {"/x"}, {}, {"/x/projects"}},
      {"empty XDG folder", {{}, {}, ""}, {}, {h + "/.config/claude", h + "/.claude"}, {}, {}},
      {"XDG folder with a tilde", {{}, {}, "~/cfg"}, {}, {h + "/cfg/claude", h + "/.claude"}, {}, {}},
      {"a user's tilde stays", {"~other/c", {}, {}}, {"~other/c"}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    apply(c.environment);
    if (!c.codexHomes.empty()) {
      EXPECT_EQ(AgentLogs::codexHomes(), c.codexHomes);
    }
    if (!c.claudeHomes.empty()) {
      EXPECT_EQ(AgentLogs::claudeHomes(), c.claudeHomes);
    }
    const auto roots = AgentLogs::roots(std::nullopt, std::nullopt);
    ASSERT_EQ(roots.size(), 2u);
    if (!c.codexRoots.empty()) {
      EXPECT_EQ(roots.at("codex"), c.codexRoots);
    }
    if (!c.claudeRoots.empty()) {
      EXPECT_EQ(roots.at("claude"), c.claudeRoots);
    }
  }
}

TEST_F(AgentFoldersTest, GivenFoldersReplaceTheDefaultsUnchanged) {
  apply({"/ignored", "/ignored", {}});
  const auto roots = AgentLogs::roots("~/c", "");
  EXPECT_EQ(roots.at("codex"), Folders{h_ + "/c"});
  EXPECT_EQ(roots.at("claude"), Folders{""});
}

TEST_F(AgentFoldersTest, LinkedClaudeFolderIsListedOnce) {
  apply({});
  std::filesystem::create_directories(h_ + "/.config/claude/projects");
  std::filesystem::create_directory_symlink(h_ + "/.config/claude", h_ + "/.claude");
  EXPECT_EQ(AgentLogs::roots(std::nullopt, std::nullopt).at("claude"), Folders{h_ + "/.config/claude/projects"});
}

TEST_F(AgentFoldersTest, UniquePathsKeepsTheFirstWrittenForm) {
  std::filesystem::create_directories(h_ + "/a/b");
  std::filesystem::create_directory_symlink(h_ + "/a/b", h_ + "/link");
  EXPECT_EQ(AgentLogs::uniquePaths({h_ + "/a/./b", h_ + "/a/b", h_ + "/link", "~/a/b", h_ + "/a"}),
            (Folders{h_ + "/a/./b", h_ + "/a"}));
  EXPECT_EQ(AgentLogs::realPath(h_ + "/link/../b/"), h_ + "/a/b");
}

TEST_F(AgentFoldersTest, ExpandAndHome) {
  EXPECT_EQ(AgentLogs::expand("~"), h_);
  EXPECT_EQ(AgentLogs::expand("~/x"), h_ + "/x");
  for (const char* unchanged : {"~user/x", " ~/x", "/a/~/x", "x~"}) {
    EXPECT_EQ(AgentLogs::expand(unchanged), unchanged);
  }
  test::ScopedVariable empty("HOME", "");
  EXPECT_EQ(AgentLogs::home(), accountHome());
}

}  // namespace
}  // namespace pendrel
