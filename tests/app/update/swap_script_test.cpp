// The swap script: its exact text, what it does with the install and the staged copy, and its detached start.
#include "app/update/swap_script.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <thread>

#include "app/update/update_failure.h"
#include "tests/app/update/release_fixture.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/wait_for.h"

extern char** environ;

namespace pendrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

pid_t startSleep(const char* seconds) {
  pid_t pid = -1;
  const char* argv[] = {"/bin/sleep", seconds, nullptr};
  EXPECT_EQ(posix_spawn(&pid, "/bin/sleep", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  return pid;
}

// A process id that is certain to be gone: a child that has ended and been reaped.
pid_t endedProcess() {
  const pid_t pid = startSleep("0");
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

std::optional<std::string> versionAt(const std::string& folder) {
  const auto release = Release::info(folder);
  return release ? std::optional(release->version) : std::nullopt;
}

// What a reopened program wrote to the file, once it has; empty when nothing came.
std::string writtenTo(const std::string& path) {
  return test::waitFor<std::string>(
             [&]() -> std::optional<std::string> {
               const std::string text = test::readBytes(path);
               return text.empty() ? std::nullopt : std::optional(text);
             },
             10s)
      .value_or("");
}

TEST(SwapScriptTest, TheTextIsTheGoldenFile) {
  const std::string golden = test::readBytes(std::string(PENDREL_FIXTURES_DIR) + "/update/swap.sh");
  EXPECT_EQ(golden.size(), 549u);
  EXPECT_EQ(UpdateInstaller::swapScript, golden);
}

TEST(SwapScriptTest, TheScriptSwapsOrRestoresAndReopensWhenAsked) {
  struct Case {
    const char* name;
    std::function<void(const test::TempFolder&, const std::string& staged, const std::string& target)> arrange;
    const char* reopen;
    std::optional<std::string> installed;
    bool stagedLeft;
  };
  const auto both = [](const test::TempFolder& t, const std::string& staged, const std::string& target) {
    test::makeCopy(t, staged, "2.0");
    test::makeCopy(t, target, "1.0");
  };
  const Case cases[] = {
      {"a swap", both, "0", "2.0", false},
      {"a leftover backup",
       [&](const test::TempFolder& t, const std::string& staged, const std::string& target) {
         both(t, staged, target);
         t.write("up date/2.0/Previous/old", "left from before");
       },
       "0", "2.0", false},
      {"no staged copy",
       [](const test::TempFolder& t, const std::string&, const std::string& target) { test::makeCopy(t, target, "1.0"); },
       "0", "1.0", false},
      {"no install",
       [](const test::TempFolder& t, const std::string& staged, const std::string&) { test::makeCopy(t, staged, "2.0"); },
       "0", std::nullopt, true},
      {"a reopen", both, "1", "2.0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    // Spaces in every path: each expansion in the script must be quoted.
    const std::string staged = temp / "up date/2.0/Quillfen copy";
    const std::string target = temp / "my apps/Quillfen copy";
    fs::create_directories(temp / "up date/2.0");
    fs::create_directories(temp / "my apps");
    c.arrange(temp, staged, target);
    const std::string marker = temp / "reopened";
    if (fs::exists(staged)) {
      temp.write("up date/2.0/Quillfen copy/bin/Quillfen", "#!/bin/sh\necho \"$0\" > '" + marker + "'\n", 0755);
    }
    temp.write("swap.sh", UpdateInstaller::swapScript);
    const test::ProgramRun run = test::runProgram(
        {"/bin/sh", temp / "swap.sh", std::to_string(endedProcess()), staged, target, c.reopen});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(versionAt(target), c.installed);
    EXPECT_EQ(fs::exists(staged), c.stagedLeft);
    EXPECT_FALSE(fs::exists(temp / "up date/2.0/Previous"));
    if (std::string(c.reopen) == "1") {
      EXPECT_EQ(writtenTo(marker), target + "/bin/Quillfen\n");
    } else {
      std::this_thread::sleep_for(100ms);
      EXPECT_FALSE(fs::exists(marker));
    }
  }
}

TEST(SwapScriptTest, ACopyThatFailsPartWayIsRemovedAndTheOldInstallReopens) {
  // Modes do not stop root: as root the script runs as nobody, on a tree given to nobody under /tmp.
  std::optional<test::ScopedVariable> temporary;
  if (::geteuid() == 0) temporary.emplace("TMPDIR", "/tmp");
  test::TempFolder temp;
  const std::string staged = temp / "apps/.Quillfen-update/2.0/Quillfen";
  const std::string target = temp / "apps/Quillfen";
  const std::string marker = temp / "reopened";
  test::makeCopy(temp, staged, "2.0");
  test::makeCopy(temp, target, "1.0");
  temp.write("apps/Quillfen/bin/Quillfen", "#!/bin/sh\necho 1.0 > '" + marker + "'\n", 0755);
  // The copy makes a read-only folder, then meets a file it cannot read. The staged folder itself is read-only
  // too, so it cannot be renamed into place (a folder that moves to another parent has its ".." rewritten).
  temp.write("apps/.Quillfen-update/2.0/Quillfen/share/locked/a", "copied");
  temp.write("apps/.Quillfen-update/2.0/Quillfen/share/locked/b", "unreadable", 0);
  fs::permissions(staged + "/share/locked", fs::perms::owner_write, fs::perm_options::remove);
  fs::permissions(staged, fs::perms::owner_write, fs::perm_options::remove);
  temp.write("swap.sh", UpdateInstaller::swapScript);
  test::handOver(temp.path());

  std::vector<std::string> command = test::unprivileged();
  command.insert(command.end(), {"/bin/sh", temp / "swap.sh", std::to_string(endedProcess()), staged, target, "1"});
  const test::ProgramRun run = test::runProgram(command);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(versionAt(target), "1.0");
  EXPECT_FALSE(fs::exists(target + "/share/locked"));
  EXPECT_FALSE(fs::exists(temp / "apps/.Quillfen-update/2.0/Previous"));
  EXPECT_EQ(versionAt(staged), "2.0");
  EXPECT_EQ(writtenTo(marker), "1.0\n");
  // Unlocked again, so that the folder can be removed when the test runs unprivileged.
  test::mustRun({"chmod", "-R", "u+w", temp.path()});
}

TEST(SwapScriptTest, ScheduledSwapsWaitForTheProcessToEnd) {
  test::TempFolder temp;
  const std::string staged = temp / "apps/.Quillfen-update/2.0/Quillfen";
  const std::string target = temp / "apps/Quillfen";
  test::makeCopy(temp, staged, "2.0");
  test::makeCopy(temp, target, "1.0");
  const pid_t running = startSleep("30");
  UpdateInstaller::scheduleSwap(staged, target, false, "2.0", running);
  EXPECT_EQ(test::readBytes(temp / "apps/.Quillfen-update/2.0/swap.sh"), UpdateInstaller::swapScript);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(versionAt(target), "1.0");
  ::kill(running, SIGTERM);
  int status = 0;
  ::waitpid(running, &status, 0);
  const auto swapped = test::waitFor<bool>(
      [&]() -> std::optional<bool> { return versionAt(target) == "2.0" ? std::optional(true) : std::nullopt; }, 10s);
  EXPECT_TRUE(swapped);
  EXPECT_FALSE(fs::exists(staged));
}

TEST(SwapScriptTest, SchedulingRefusesPathsItCannotTrust) {
  test::TempFolder temp;
  const std::string staged = temp / "apps/.Quillfen-update/2.0/Quillfen";
  const std::string target = temp / "apps/Quillfen";
  test::makeCopy(temp, staged, "2.0");
  struct Case {
    std::string staged;
    std::string target;
    std::string version;
    std::string failure;
  };
  const Case cases[] = {
      {"", target, "2.0", "The update couldn't be installed. Its folders aren't absolute paths."},
      {staged, "", "2.0", "The update couldn't be installed. Its folders aren't absolute paths."},
      {"apps/.Quillfen-update/2.0/Quillfen", target, "2.0",
       "The update couldn't be installed. Its folders aren't absolute paths."},
      {staged, "apps/Quillfen", "2.0", "The update couldn't be installed. Its folders aren't absolute paths."},
      {staged, target, "2.1", "The update couldn't be installed. The prepared copy of version 2.1 is gone."},
      {temp / "apps/.Quillfen-update/2.0/Gone", target, "2.0",
       "The update couldn't be installed. The prepared copy of version 2.0 is gone."},
  };
  for (const auto& c : cases) {
    try {
      UpdateInstaller::scheduleSwap(c.staged, c.target, true, c.version, endedProcess());
      ADD_FAILURE() << "scheduled " << c.staged;
    } catch (const UpdateInstaller::Failure& failure) {
      EXPECT_EQ(failure.what(), c.failure) << c.staged;
    }
    EXPECT_FALSE(fs::exists(temp / "apps/.Quillfen-update/2.0/swap.sh"));
  }
}

}  // namespace
}  // namespace pendrel
