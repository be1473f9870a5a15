// The branch and work tree of a folder, read from checkouts that real git builds: plain, linked, detached and the agents' own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/agent_operations/agent_operations.h"
#include "tests/core/engine/git_fixture.h"
#include "tests/support/temp_folder.h"

namespace pendrel::AgentOperations {
namespace {

using test::gitIn;

// "root" or "root | main"; "-" when there is no work tree.
std::string text(const std::optional<WorkTree>& tree) {
  if (!tree) return "-";
  return tree->main ? tree->root + " | " + *tree->main : tree->root;
}

class AgentGitTest : public ::testing::Test {
 protected:
  test::TempFolder folder;
  // A checkout on a feature branch, with a nested folder.
  std::string app = test::makeRepo(folder, "app");

  void SetUp() override {
    gitIn(app, {"checkout", "-q", "-b", "feature/abc-42-login"});
    std::filesystem::create_directories(app + "/src/deep");
  }
  // A linked work tree of app on its own branch.
  std::string linkedTree(const std::string& path, const std::string& branch) {
    gitIn(app, {"worktree", "add", "-q", "-b", branch, path});
    std::filesystem::create_directories(path + "/src");
    return path;
  }
};

TEST_F(AgentGitTest, PlainCheckoutFromAnyFolderInside) {
  for (const std::string& start : {app, app + "/src/deep", app + "/src/deep/not-yet-made/x"}) {
    EXPECT_EQ(gitBranch(start), "feature/abc-42-login") << start;
    EXPECT_EQ(text(workTree(start)), app) << start;
  }
}

TEST_F(AgentGitTest, DetachedHeadHasNoBranchButStillATree) {
  gitIn(app, {"checkout", "-q", "--detach"});
  EXPECT_EQ(gitBranch(app + "/src"), std::nullopt);
  EXPECT_EQ(text(workTree(app + "/src")), app);
}

TEST_F(AgentGitTest, LinkedWorkTreeReadsItsOwnHeadAndNamesTheMainCheckout) {
  const std::string tree = linkedTree(folder / "trees/login", "fix/login");
  EXPECT_EQ(gitBranch(tree + "/src"), "fix/login");
  EXPECT_EQ(text(workTree(tree + "/src")), tree + " | " + app);
  // The main checkout keeps its own branch.
  EXPECT_EQ(gitBranch(app), "feature/abc-42-login");
}

TEST_F(AgentGitTest, RelativeGitFolderIsTakenFromTheFolderHoldingTheLink) {
  const std::string tree = linkedTree(folder / "trees/login", "fix/login");
  folder.write("trees/login/.git", "gitdir: ../../app/.git/worktrees/login\n");
  EXPECT_EQ(gitBranch(tree + "/src"), "fix/login");
  EXPECT_EQ(text(workTree(tree + "/src")), tree + " | " + app);
}

TEST_F(AgentGitTest, AgentWorkTreesThatGitMadeAreReadFromTheirLink) {
  // Claude keeps its run's checkout inside the project, Codex in its own folder.
  const std::string claude = linkedTree(app + "/.claude/worktrees/fix-login", "claude/fix-login");
  const std::string codex = linkedTree(folder / "home/.codex/worktrees/a1b2/app", "codex/a1b2");
  EXPECT_EQ(gitBranch(claude + "/src"), "claude/fix-login");
  EXPECT_EQ(text(workTree(claude + "/src")), claude + " | " + app);
  EXPECT_EQ(gitBranch(codex + "/src"), "codex/a1b2");
  EXPECT_EQ(text(workTree(codex + "/src")), codex + " | " + app);
}

TEST_F(AgentGitTest, TheFirstGitEntryDecidesEvenWhenItCannotBeRead) {
  struct Case {
    std::string name;
    std::string gitFile;
  };
  const Case cases[] = {
      {"no link", "this is not a link\n"},
      {"link to nothing", "gitdir: /nowhere/at/all\n"},
      {"not UTF-8", "gitdir: \xff\xfe\n"},
  };
  for (const auto& c : cases) {
    const std::string name = "app/vendor/" + std::to_string(&c - cases);
    folder.write(name + "/.git", c.gitFile);
    const std::string vendor = folder / name;
    std::filesystem::create_directories(vendor + "/lib");
    // The checkout above is not consulted: its branch is not the vendor folder's.
    EXPECT_EQ(gitBranch(vendor + "/lib"), std::nullopt) << c.name;
    EXPECT_EQ(text(workTree(vendor + "/lib")), vendor) << c.name;
  }
}

TEST_F(AgentGitTest, UnreadableHeadGivesNoBranch) {
  struct Case {
    std::string name;
    std::string head;
  };
  const Case cases[] = {
      {"bare commit", "0123456789abcdef0123456789abcdef01234567\n"},
      {"other ref", "ref: refs/remotes/origin/main\n"},
      {"not UTF-8", "ref: refs/heads/\xc3\x28\n"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    folder.write("app/.git/HEAD", c.head);
    EXPECT_EQ(gitBranch(app + "/src"), std::nullopt) << c.name;
  }
  folder.write("app/.git/HEAD", "  ref: refs/heads/team/x/y \r\n");
  EXPECT_EQ(gitBranch(app + "/src"), "team/x/y");
  std::filesystem::remove(app + "/.git/HEAD");
  EXPECT_EQ(gitBranch(app + "/src"), std::nullopt);
}

// A named pipe must not block the look-up and a link to a device must not
// fill memory: both are given up on like any unreadable file.
TEST_F(AgentGitTest, PipesDevicesAndOversizedFilesAreGivenUpOn) {
  const std::string head = app + "/.git/HEAD";
  const std::string vendor = folder / "app/vendor";
  std::filesystem::create_directories(vendor + "/lib");
  using Plant = void (*)(const std::string&);
  const std::pair<std::string, Plant> plants[] = {
      {"named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"link to /dev/zero", [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }},
      {"oversized", [](const std::string& path) {
         std::ofstream(path) << "ref: refs/heads/" << std::string(9000, 'x') << "\n";
       }},
  };
  for (const auto& [name, plant] : plants) {
    std::filesystem::remove(head);
    plant(head);
    EXPECT_EQ(gitBranch(app + "/src"), std::nullopt) << name;
    EXPECT_EQ(text(workTree(app + "/src")), app) << name;

    std::filesystem::remove(vendor + "/.git");
    plant(vendor + "/.git");
    EXPECT_EQ(gitBranch(vendor + "/lib"), std::nullopt) << name;
    EXPECT_EQ(text(workTree(vendor + "/lib")), vendor) << name;
  }
}

TEST_F(AgentGitTest, SearchLooksAtMostSixtyFourFoldersUp) {
  // The start folder counts: 63 levels below the checkout is the 64th folder.
  std::string reached = app;
  for (int level = 0; level < 63; ++level) reached += "/d";
  std::filesystem::create_directories(reached + "/d");
  EXPECT_EQ(gitBranch(reached), "feature/abc-42-login");
  EXPECT_EQ(text(workTree(reached)), app);
  EXPECT_EQ(gitBranch(reached + "/d"), std::nullopt);
  EXPECT_EQ(text(workTree(reached + "/d")), "-");
}

TEST(AgentWorkTreePaths, AgentFoldersWithoutGitAreReadFromThePath) {
  // None of these exist, so no ".git" entry is found above them.
  const std::string base = "/nonexistent-pendrel-test";
  struct Case {
    std::string folder;
    std::string tree;
  };
  const Case cases[] = {
      {base + "/me/proj/.claude/worktrees/fix-login/src", base + "/me/proj/.claude/worktrees/fix-login | " + base +
                                                              "/me/proj"},
      {base + "/me/proj/.claude/worktrees/fix-login", base + "/me/proj/.claude/worktrees/fix-login | " + base +
                                                          "/me/proj"},
      {base + "/me/.codex/worktrees/a1b2/proj/src", base + "/me/.codex/worktrees/a1b2/proj"},
      {base + "/me/.codex/worktrees/a1b2/proj", base + "/me/.codex/worktrees/a1b2/proj"},
      {"/" + base + "//me//.codex/worktrees/a1b2/proj/", base + "/me/.codex/worktrees/a1b2/proj"},
      // Codex needs the run id and the checkout name.
      {base + "/me/.codex/worktrees/a1b2", "-"},
      // Claude needs a folder before ".claude" and the work tree's name.
      {"/.claude/worktrees/fix-login/src", "-"},
      {base + "/me/.claude/worktrees", "-"},
      {"/tmp/worktrees/x", "-"},
      {"/worktrees/a/b/c", "-"},
      // Only the first "worktrees" is read.
      {base + "/.codex/worktrees/a/b/.claude/worktrees/c", base + "/.codex/worktrees/a/b"},
      {base + "/x/worktrees/a/.codex/worktrees/b/c", "-"},
      {base + "/me/proj/src", "-"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text(workTree(c.folder)), c.tree) << c.folder;
    EXPECT_EQ(gitBranch(c.folder), std::nullopt) << c.folder;
  }
}

}  // namespace
}  // namespace pendrel::AgentOperations
