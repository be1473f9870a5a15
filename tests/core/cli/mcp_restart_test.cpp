// Tests for executable restart detection: stamps, the watcher's answers, and the program's own path.
#include "core/cli/restart.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include "tests/core/cli/mcp_fixture.h"


namespace pendrel {
namespace {

using test::TempFolder;

using MCP::ExecutableStamp;

void setModified(const std::string& path, std::time_t seconds, long nanoseconds) {
  const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(MCPRestart, StampOfAFile) {
  TempFolder folder;
  const std::string path = testing::writeFile(folder / "PendrelCLI", "program");
  setModified(path, 1'700'000'000, 123456789);
  const auto stamp = ExecutableStamp::read(path);
  ASSERT_TRUE(stamp);
  struct stat attributes {};
  ASSERT_EQ(stat(path.c_str(), &attributes), 0);
  EXPECT_EQ(stamp->file, attributes.st_ino);
  EXPECT_EQ(stamp->size, 7);
  EXPECT_EQ(stamp->modified->tv_sec, 1'700'000'000);
  EXPECT_EQ(stamp->modified->tv_nsec, 123456789);
  EXPECT_FALSE(ExecutableStamp::read(folder / "missing"));
}

TEST(MCPRestart, WatcherAnswersOnEveryChangeAndOnlyThen) {
  struct Case {
    std::string change;
    std::function<void(const std::string& path, TempFolder& folder)> apply;
  };
  const std::vector<Case> cases = {
      {"touched", [](const std::string& path, TempFolder&) { setModified(path, 1'700'000'000, 1); }},
      {"resized", [](const std::string& path, TempFolder&) { std::ofstream(path, std::ios::app) << "more"; }},
      {"replaced",
       [](const std::string& path, TempFolder& folder) {
         const std::string next = testing::writeFile(folder / "next", "program");
         setModified(next, 1'700'000'000, 0);
         std::filesystem::rename(next, path);
       }},
      {"deleted", [](const std::string& path, TempFolder&) { std::filesystem::remove(path); }},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string path = testing::writeFile(folder / "PendrelCLI", "program");
    setModified(path, 1'700'000'000, 0);
    const auto check = ExecutableStamp::watcher(path);
    EXPECT_EQ(check(), std::nullopt) << c.change;
    c.apply(path, folder);
    EXPECT_EQ(check(), ExecutableStamp::restartMessage) << c.change;
    EXPECT_EQ(check(), ExecutableStamp::restartMessage) << c.change;
  }
}

TEST(MCPRestart, TheRefusalIsNotLatched) {
  TempFolder folder;
  const std::string path = testing::writeFile(folder / "PendrelCLI", "program");
  setModified(path, 1'700'000'000, 0);
  const auto check = ExecutableStamp::watcher(path);
  setModified(path, 1'700'000'001, 0);
  EXPECT_TRUE(check());
  setModified(path, 1'700'000'000, 0);
  EXPECT_EQ(check(), std::nullopt);
}

TEST(MCPRestart, ALinkIsWatchedItselfNotItsTarget) {
  TempFolder folder;
  const std::string target = testing::writeFile(folder / "PendrelCLI", "program");
  const std::string link = folder / "link";
  std::filesystem::create_symlink(target, link);
  const auto check = ExecutableStamp::watcher(link);
  std::ofstream(target, std::ios::app) << "more";
  EXPECT_EQ(check(), std::nullopt);
  std::filesystem::remove(link);
  std::filesystem::create_symlink(folder / "elsewhere/PendrelCLI", link);
  EXPECT_TRUE(check());
}

TEST(MCPRestart, WithoutAStampNothingIsEverRefused) {
  TempFolder folder;
  const auto noPath = ExecutableStamp::watcher(std::nullopt);
  EXPECT_EQ(noPath(), std::nullopt);
  const std::string path = folder / "PendrelCLI";
  const auto unreadable = ExecutableStamp::watcher(path);
  testing::writeFile(folder / "PendrelCLI", "program");
  EXPECT_EQ(unreadable(), std::nullopt);
  std::filesystem::remove(path);
  EXPECT_EQ(unreadable(), std::nullopt);
}

TEST(MCPRestart, OwnExecutablePathIsResolved) {
  const auto path = MCP::ownExecutablePath();
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, std::filesystem::canonical("/proc/self/exe").string());
  EXPECT_TRUE(ExecutableStamp::read(*path));
}

}  // namespace
}  // namespace pendrel
