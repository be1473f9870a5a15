// runProgram: posix_spawn with pipes for standard output and error, drained with poll.
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace pendrel::test {
namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

constexpr std::uint64_t kSampleEvery = 16u << 20;

long peakRss(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// Reads both pipes until each reaches its end, so that neither can fill up
// and stall the program.
void drain(pid_t pid, int outFd, int errFd, bool keepOutput, ProgramRun& run) {
  std::vector<char> buffer(1 << 16);
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  int remaining = (outFd >= 0) + 1;
  while (remaining > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      fail("poll");
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = read(fds[i].fd, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --remaining;
      } else if (i == 0) {
        // A program that has already ended (its last output still in the
        // pipe) reports no memory; that sample is left out.
        if ((run.outBytes + n) / kSampleEvery > run.outBytes / kSampleEvery) {
          if (const long peak = peakRss(pid); peak > 0) run.peakRssKiB.push_back(peak);
        }
        run.outBytes += static_cast<std::uint64_t>(n);
        if (keepOutput) run.out.append(buffer.data(), static_cast<std::size_t>(n));
      } else {
        run.err.append(buffer.data(), static_cast<std::size_t>(n));
      }
    }
  }
}

}  // namespace

ProgramRun runProgram(const std::vector<std::string>& argv, const ProgramOptions& options) {
  int outPipe[2] = {-1, -1};
  int errPipe[2];
  if (!options.stdoutPath && pipe2(outPipe, O_CLOEXEC) != 0) fail("pipe");
  if (pipe2(errPipe, O_CLOEXEC) != 0) fail("pipe");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (options.stdoutPath) {
    posix_spawn_file_actions_addopen(&actions, 1, options.stdoutPath->c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  } else {
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  }
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);

  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (outPipe[1] >= 0) close(outPipe[1]);
  close(errPipe[1]);
  if (spawned != 0) {
    if (outPipe[0] >= 0) close(outPipe[0]);
    close(errPipe[0]);
    errno = spawned;
    fail("spawn " + argv[0]);
  }

  ProgramRun run;
  drain(pid, outPipe[0], errPipe[0], options.keepOutput, run);
  int wstatus;
  while (waitpid(pid, &wstatus, 0) < 0) {
    if (errno != EINTR) fail("waitpid");
  }
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return run;
}

}  // namespace pendrel::test
