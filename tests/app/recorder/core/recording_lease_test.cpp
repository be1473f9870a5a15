#include "app/recorder/core/recording_lease.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "app/model/core/ledger.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;

// What a lease attempt gives: "held", or the message it was refused with.
std::string attempt() {
  try {
    const RecordingLease lease;
    return "held";
  } catch (const Ledger::CommandError& error) {
    return error.message();
  }
}

// How many descriptors of this process are open on the file.
int openOn(const std::string& file) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (fs::read_symlink(entry.path(), error) == file) ++count;
  }
  return count;
}

// Runs `body` in a forked process and returns what it wrote back.
std::string inOtherProcess(const std::function<std::string()>& body) {
  int channel[2];
  if (::pipe(channel) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    const std::string answer = body();
    [[maybe_unused]] const auto written = ::write(channel[1], answer.data(), answer.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string answer;
  char buffer[256];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
  ::close(channel[0]);
  ::waitpid(child, nullptr, 0);
  return answer;
}

class RecordingLeaseTest : public ::testing::Test {
 protected:
  test::TempFolder folder;
  std::string ledger = folder / "data/ledger.sqlite3";
  std::string lock = ledger + ".focus.lock";
  test::ScopedVariable database{"PENDREL_DB", ledger};
  test::ScopedVariable home{"HOME", folder.path()};
};

TEST_F(RecordingLeaseTest, TheFirstLeaseMakesAPrivateFolderAndAnEmptyLockFile) {
  const RecordingLease lease;
  struct stat info {};
  ASSERT_EQ(::stat((folder / "data").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  ASSERT_EQ(::stat(lock.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(info.st_size, 0);
  EXPECT_EQ(::fcntl(lease.descriptor(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
}

TEST_F(RecordingLeaseTest, AnotherProcessIsRefusedWhateverNameItGivesTheLedger) {
  fs::create_directories(folder / "data");
  fs::create_symlink(folder / "data", folder / "link");
  const RecordingLease lease;
  for (const std::string& name : {ledger, folder / "link/ledger.sqlite3", std::string("~/data/ledger.sqlite3")}) {
    const test::ScopedVariable named("PENDREL_DB", name);
    // The forked process shares the holder's descriptor; the refused attempt adds none.
    EXPECT_EQ(inOtherProcess([&] {
                const int before = openOn(lock);
                const std::string answer = attempt();
                return answer + " " + std::to_string(openOn(lock) - before);
              }),
              "Another Quillfen window is using this activity ledger. 0")
        << name;
  }
}

TEST_F(RecordingLeaseTest, TheLockIsFreeOnceItsHolderIsKilled) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    const RecordingLease lease;
    [[maybe_unused]] const auto written = ::write(ready[1], "x", 1);
    ::pause();
    ::_exit(0);
  }
  char byte;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(attempt(), "Another Quillfen window is using this activity ledger.");
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(attempt(), "held");
}

TEST_F(RecordingLeaseTest, AProgramStartedWhileLockedDoesNotKeepTheLock) {
  std::optional<RecordingLease> lease(std::in_place);
  const test::BackgroundProgram child({"sleep", "30"});
  lease.reset();
  EXPECT_EQ(inOtherProcess(attempt), "held");
}

TEST_F(RecordingLeaseTest, ALinkInPlaceOfTheLockFileIsNotFollowed) {
  fs::create_directories(folder / "data");
  fs::create_symlink(folder / "elsewhere", lock);
  EXPECT_EQ(attempt(), "Quillfen couldn’t open its activity lock.");
  EXPECT_FALSE(fs::exists(folder / "elsewhere"));
}

}  // namespace
}  // namespace pendrel
