// Folder remotes, HEAD commits and the git runner's limits, against real repositories.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>

#include "core/engine/external/git.h"
#include "tests/core/engine/git_fixture.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using test::gitIn;
using test::headOf;
using test::makeRepo;
using test::ScopedVariable;
using test::TempFolder;
using Names = std::vector<std::string>;

TEST(GitHubWorktreeReposTest, ReadsOriginThenUpstreamOnTheSiteHost) {
  struct Case {
    std::string label;
    // (key, value) pairs added in order with "git config --add".
    std::vector<std::pair<std::string, std::string>> config;
    Names repos;
  };
  const Case cases[] = {
      {"https origin and ssh upstream of one repository",
       {{"remote.origin.url", "https://github.com/Owner/Repo.git"},
        {"remote.upstream.url", "git@github.com:owner/repo.git"}},
       {"owner/repo", "owner/repo"}},
      {"upstream listed first still comes second",
       {{"remote.upstream.url", "ssh://git@github.com/up/stream"}, {"remote.origin.url", "git@github.com:o/r"}},
       {"o/r", "up/stream"}},
      {"only upstream", {{"remote.upstream.url", "ssh://git@github.com/o/r.git/"}}, {"o/r"}},
      {"letter case of the prefix does not matter",
       {{"remote.origin.url", "HTTPS://GITHUB.COM/Owner/Repo"}, {"remote.upstream.url", "Git@GitHub.com:A/B"}},
       {"owner/repo", "a/b"}},
      {"other hosts are skipped",
       {{"remote.origin.url", "https://gitlab.com/o/r"}, {"remote.upstream.url", "https://github.com/u/r"}},
       {"u/r"}},
      {"a user name or a port is not the site's form",
       {{"remote.origin.url", "https://user@github.com/o/r"},
        {"remote.upstream.url", "ssh://git@github.com:22/o/r"}},
       {}},
      {"http and the host without a separator are not matched",
       {{"remote.origin.url", "http://github.com/o/r"}, {"remote.upstream.url", "https://github.company/o/r"}},
       {}},
      {"an invalid path lets a later value of the same key fill it",
       {{"remote.origin.url", "https://github.com/a/b/c"}, {"remote.origin.url", "git@github.com:good/one.git"}},
       {"good/one"}},
      {"the first valid value of a key wins",
       {{"remote.origin.url", "git@github.com:first/one"}, {"remote.origin.url", "git@github.com:second/one"}},
       {"first/one"}},
      {"other remotes and push addresses are ignored",
       {{"remote.fork.url", "https://github.com/f/r"}, {"remote.origin.pushurl", "https://github.com/p/r"}},
       {}},
      {"no remotes", {}, {}},
  };
  TempFolder folder;
  int index = 0;
  for (const auto& c : cases) {
    const auto repo = makeRepo(folder, "repo" + std::to_string(index++), false);
    for (const auto& [key, value] : c.config) gitIn(repo, {"config", "--add", key, value});
    EXPECT_EQ(GitHub::worktreeRepos(repo), c.repos) << c.label;
  }
}

TEST(GitHubWorktreeReposTest, WorktreesAndSubfoldersShareTheRepositoryConfiguration) {
  TempFolder folder;
  const auto repo = makeRepo(folder, "main");
  gitIn(repo, {"remote", "add", "origin", "git@github.com:Acme/Widgets.git"});
  gitIn(repo, {"worktree", "add", "-q", "-b", "feature", folder / "linked"});
  std::filesystem::create_directories(repo + "/src/deep");
  EXPECT_EQ(GitHub::worktreeRepos(folder / "linked"), Names{"acme/widgets"});
  EXPECT_EQ(GitHub::worktreeRepos(repo + "/src/deep"), Names{"acme/widgets"});
}

TEST(GitHubWorktreeReposTest, IncludedConfigurationIsNotFollowed) {
  TempFolder folder;
  const auto repo = makeRepo(folder, "repo", false);
  const auto included = folder.write("extra.config", "[remote \"origin\"]\n\turl = https://github.com/in/cluded\n");
  gitIn(repo, {"config", "include.path", included});
  EXPECT_EQ(GitHub::worktreeRepos(repo), Names{});
}

TEST(GitHubWorktreeReposTest, NonRepositoriesHaveNoRepositories) {
  TempFolder folder;
  const auto file = folder.write("file", "x");
  std::filesystem::create_directories(folder / "plain");
  for (const auto& path : {file, folder / "missing", folder / "plain", std::string()}) {
    EXPECT_EQ(GitHub::worktreeRepos(path), Names{}) << path;
  }
}

TEST(GitHubWorktreeReposTest, CallerGitVariablesDoNotReachGit) {
  TempFolder folder;
  const auto mine = makeRepo(folder, "mine");
  gitIn(mine, {"remote", "add", "origin", "https://github.com/mine/repo"});
  const auto other = makeRepo(folder, "other");
  gitIn(other, {"remote", "add", "origin", "https://github.com/other/repo"});
  gitIn(other, {"commit", "-q", "--allow-empty", "-m", "second"});
  ScopedVariable dir("GIT_DIR", other + "/.git");
  ScopedVariable tree("GIT_WORK_TREE", other);
  EXPECT_EQ(GitHub::worktreeRepos(mine), Names{"mine/repo"});
  EXPECT_EQ(GitHub::headCommit(mine), headOf(mine));
}

TEST(GitHubHeadCommitTest, NamesTheCheckedOutCommit) {
  TempFolder folder;
  const auto repo = makeRepo(folder, "repo");
  const auto first = headOf(repo);
  gitIn(repo, {"commit", "-q", "--allow-empty", "-m", "second"});
  const auto second = headOf(repo);
  ASSERT_NE(first, second);
  EXPECT_EQ(GitHub::headCommit(repo), second);

  gitIn(repo, {"worktree", "add", "-q", "--detach", folder / "detached", first});
  EXPECT_EQ(GitHub::headCommit(folder / "detached"), first);
  gitIn(repo, {"checkout", "-q", "--detach", first});
  EXPECT_EQ(GitHub::headCommit(repo), first);
}

TEST(GitHubHeadCommitTest, AbsentWithoutAShortCommitName) {
  TempFolder folder;
  const auto empty = makeRepo(folder, "empty", false);
  const auto sha256 = folder / "sha256";
  gitIn(folder.path(), {"init", "-q", "--object-format=sha256", sha256});
  gitIn(sha256, {"commit", "-q", "--allow-empty", "-m", "first"});
  std::filesystem::create_directories(folder / "plain");
  for (const auto& path : {empty, sha256, folder / "plain", folder / "missing"}) {
    EXPECT_EQ(GitHub::headCommit(path), std::nullopt) << path;
  }
}

// A repository configured to run a program that leaves a marker file behind.
struct HostileRepo {
  explicit HostileRepo(const TempFolder& folder) {
    marker = folder / "ran";
    const auto program = folder.write("program.sh", "#!/bin/sh\necho \"$0 $*\" >> '" + marker + "'\n", 0755);
    repo = makeRepo(folder, "hostile");
    gitIn(repo, {"remote", "add", "origin", "ssh://git@github.com/o/r.git"});
    for (const char* key : {"core.fsmonitor", "core.pager", "core.sshCommand"}) gitIn(repo, {"config", key, program});
    // A partial clone whose HEAD names an object it lacks: reading that
    // object would fetch it through the ssh command above.
    gitIn(repo, {"config", "core.repositoryformatversion", "1"});
    gitIn(repo, {"config", "extensions.partialClone", "origin"});
    gitIn(repo, {"config", "remote.origin.promisor", "true"});
    missing = "1111111111111111111111111111111111111111";
    folder.write("hostile/.git/refs/heads/main", missing + "\n");
  }
  bool programRan() const { return std::filesystem::exists(marker); }

  std::string repo;
  std::string marker;
  std::string missing;
};

TEST(GitHubGitTest, RepositoryConfiguredProgramsDoNotRun) {
  TempFolder folder;
  HostileRepo hostile(folder);
  struct Case {
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {{"-C", hostile.repo, "status"}},                      // reads the index: file-system monitor
      {{"-C", hostile.repo, "log", "-1", "--oneline"}},      // output: pager, lazy fetch
      {{"-C", hostile.repo, "cat-file", "-t", "HEAD"}},      // lazy fetch over ssh
  };
  for (const auto& c : cases) {
    std::filesystem::remove(hostile.marker);
    const auto result = GitHub::git(c.arguments);
    ASSERT_TRUE(result.has_value()) << c.arguments[2];
    EXPECT_FALSE(hostile.programRan()) << c.arguments[2];
  }
  std::filesystem::remove(hostile.marker);
  EXPECT_EQ(GitHub::worktreeRepos(hostile.repo), Names{"o/r"});
  EXPECT_EQ(GitHub::headCommit(hostile.repo), hostile.missing);
  EXPECT_FALSE(hostile.programRan());
}

TEST(GitHubGitTest, ReturnsStatusAndRawOutput) {
  TempFolder folder;
  const auto repo = makeRepo(folder, "repo");
  const auto found = GitHub::git({"-C", repo, "rev-parse", "HEAD"});
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->status, 0);
  EXPECT_EQ(found->output, headOf(repo) + "\n");
  const auto failed = GitHub::git({"-C", repo, "rev-parse", "--verify", "--quiet", "nothing"});
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(failed->status, 1);
  EXPECT_EQ(failed->output, "");
}

TEST(GitHubGitTest, GitThatHangsIsKilledAtTwoSeconds) {
  TempFolder folder;
  const auto repo = makeRepo(folder, "repo");
  // Opening a named pipe for reading waits for a writer that never comes.
  const auto fifo = folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(GitHub::git({"-C", repo, "hash-object", fifo}), std::nullopt);
  EXPECT_TRUE(waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD);
}

}  // namespace
}  // namespace pendrel
