// Finding gh on the search path and running it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "core/engine/external/git.h"
#include "tests/support/engine_errors.h"
#include "tests/support/fake_gh.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;
using test::FakeGh;
using test::TempFolder;

// Replaces PATH (or removes it, for nullopt) for one scope.
struct ScopedPath : test::ScopedVariable {
  explicit ScopedPath(const std::optional<std::string>& value) : ScopedVariable("PATH", value) {}
};

bool fallbackInstalled() {
  return std::filesystem::exists("/home/linuxbrew/.linuxbrew/bin/gh") ||
         std::filesystem::exists("/usr/local/bin/gh");
}

TEST(GitHubGhPathTest, TakesTheFirstExecutableOnPath) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "dir/gh");                     // a folder named gh
  folder.write("plain/gh", "#!/bin/sh\n", 0644);                             // not executable
  const auto first = folder.write("first/gh", "#!/bin/sh\n", 0755);
  const auto second = folder.write("second/gh", "#!/bin/sh\n", 0755);
  std::filesystem::create_directories(folder / "none");
  struct Case {
    std::string path;
    std::string found;
  };
  const Case cases[] = {
      {folder / "dir" + ":" + folder / "plain" + ":" + folder / "first" + ":" + folder / "second", first},
      {"::" + folder / "none" + ":" + folder / "second" + ":", second},
      {folder / "second/" + ":" + folder / "first", folder / "second//gh"},
  };
  for (const auto& c : cases) {
    ScopedPath path(c.path);
    EXPECT_EQ(GitHub::ghPath(), c.found) << c.path;
  }
}

TEST(GitHubGhPathTest, SkipsRelativeEntries) {
  TempFolder folder;
  folder.write("bin/gh", "#!/bin/sh\n", 0755);
  const auto absolute = folder.write("abs/gh", "#!/bin/sh\n", 0755);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  {
    ScopedPath path("bin:.:" + folder / "abs");
    EXPECT_EQ(GitHub::ghPath(), absolute);
  }
  std::filesystem::current_path(previous);
}

TEST(GitHubGhPathTest, MissingEverywhereAsksForAnInstall) {
  if (fallbackInstalled()) GTEST_SKIP() << "gh is installed in a fixed location";
  TempFolder folder;
  folder.write("plain/gh", "#!/bin/sh\n", 0644);
  for (const std::optional<std::string>& value :
       {std::optional<std::string>(folder / "plain"), std::optional<std::string>(""),
        std::optional<std::string>()}) {
    ScopedPath path(value);
    EXPECT_EQ(test::errorMessage([] { GitHub::ghPath(); }), "Install GitHub CLI and sign in with gh auth login")
        << value.value_or("(unset)");
  }
}

TEST(GitHubGhTest, ReturnsStatusAndBothTextsWithPromptsDisabled) {
  FakeGh fake;
  fake.answer({"api", "user"}, {"octo\xff\n", 4, "bad \xc3(\n"});
  std::optional<GitHub::GhResult> result;
  {
    test::ScopedVariable prompts("GH_PROMPT_DISABLED", "0");
    result = GitHub::gh(fake.path(), {"api", "user"}, 10s);
  }
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->status, 4);
  EXPECT_EQ(result->output, "octo\xef\xbf\xbd\n");
  EXPECT_EQ(result->error, "bad \xef\xbf\xbd(\n");
  EXPECT_EQ(fake.calls(), (std::vector<std::vector<std::string>>{{"api", "user"}}));
  EXPECT_EQ(fake.environment("GH_PROMPT_DISABLED"), std::vector<std::optional<std::string>>{"1"});
}

TEST(GitHubGhTest, AbsentWhenItCannotStartOrDoesNotFinish) {
  TempFolder folder;
  const auto broken = folder.write("gh", "#!/nonexistent/interpreter\n", 0755);
  EXPECT_EQ(GitHub::gh(broken, {"auth", "status"}, 10s), std::nullopt);

  FakeGh fake;
  fake.answer({"pr", "list"}, {"[]", 0, "", 5});
  EXPECT_EQ(GitHub::gh(fake.path(), {"pr", "list"}, 300ms), std::nullopt);
  // The stopped gh has been reaped, not left behind.
  EXPECT_TRUE(waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD);
}

// A gh that answers without end is stopped past what any answer here needs,
// and its error says so; the pull request list then fails with that line.
TEST(GitHubGhTest, AnAnswerPastItsLimitIsAnError) {
  TempFolder folder;
  const auto endless = folder.write("gh", "#!/bin/sh\nexec yes '{\"number\": 1}'\n", 0755);
  const auto result = GitHub::gh(endless, {"pr", "list"}, 60s);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->status, 1);
  EXPECT_EQ(result->output, "");
  EXPECT_EQ(result->error, "gh printed more than 8 MiB, more than any answer read from it; it was stopped.");
  EXPECT_TRUE(waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD);
}

}  // namespace
}  // namespace pendrel
