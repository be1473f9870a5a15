// Program starts for tests: posix_spawn with pipes, output drained with poll.
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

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

// Where the spawned program's standard streams go: a pipe's read end or
// /dev/null for input, a file path or a pipe's write end for output, a
// pipe's write end or /dev/null for errors.
struct Streams {
  std::optional<std::string> stdoutPath;
  int outFd = -1;
  int errFd = -1;
  int inFd = -1;
  // The whole environment, or nullptr for this process's.
  const std::vector<std::string>* environment = nullptr;
};

pid_t spawn(const std::vector<std::string>& argv, const Streams& streams) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (streams.inFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, streams.inFd, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  if (streams.stdoutPath) {
    posix_spawn_file_actions_addopen(&actions, 1, streams.stdoutPath->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  } else {
    posix_spawn_file_actions_adddup2(&actions, streams.outFd, 1);
  }
  if (streams.errFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, streams.errFd, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<char*> entries;
  if (streams.environment) {
    for (const auto& entry : *streams.environment) entries.push_back(const_cast<char*>(entry.c_str()));
  }
  entries.push_back(nullptr);
  pid_t pid;
  const int spawned =
      posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), streams.environment ? entries.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    errno = spawned;
    fail("spawn " + argv[0]);
  }
  return pid;
}

int waitFor(pid_t pid) {
  int wstatus;
  while (waitpid(pid, &wstatus, 0) < 0) {
    if (errno != EINTR) fail("waitpid");
  }
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

}  // namespace

ProgramRun runProgram(const std::vector<std::string>& argv, const ProgramOptions& options) {
  int outPipe[2] = {-1, -1};
  int errPipe[2];
  int inPipe[2] = {-1, -1};
  if (!options.stdoutPath && pipe2(outPipe, O_CLOEXEC) != 0) fail("pipe");
  if (pipe2(errPipe, O_CLOEXEC) != 0) fail("pipe");
  if (options.input && pipe2(inPipe, O_CLOEXEC) != 0) fail("pipe");
  pid_t pid;
  try {
    pid = spawn(argv, {options.stdoutPath, outPipe[1], errPipe[1], inPipe[0],
                       options.environment ? &*options.environment : nullptr});
  } catch (...) {
    for (const int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1], inPipe[0], inPipe[1]}) {
      if (fd >= 0) close(fd);
    }
    throw;
  }
  if (outPipe[1] >= 0) close(outPipe[1]);
  close(errPipe[1]);

  ProgramRun run;
  std::thread writer;
  if (options.input) {
    close(inPipe[0]);
    // A program that ends without reading everything must not stop this
    // process: the write fails with EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
    // Written beside the draining, so that neither side waits for the other.
    writer = std::thread([&run, fd = inPipe[1], &input = *options.input] {
      while (run.inputTaken < input.size()) {
        const ssize_t n = write(fd, input.data() + run.inputTaken, input.size() - run.inputTaken);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        run.inputTaken += static_cast<std::size_t>(n);
      }
      close(fd);
    });
  }
  drain(pid, outPipe[0], errPipe[0], options.keepOutput, run);
  if (writer.joinable()) writer.join();
  run.status = waitFor(pid);
  return run;
}

BackgroundProgram::BackgroundProgram(const std::vector<std::string>& argv) {
  int outPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0) fail("pipe");
  try {
    pid_ = spawn(argv, {std::nullopt, outPipe[1], -1});
  } catch (...) {
    close(outPipe[0]);
    close(outPipe[1]);
    throw;
  }
  close(outPipe[1]);
  out_ = outPipe[0];
}

BackgroundProgram::~BackgroundProgram() {
  kill(pid_, SIGKILL);
  waitFor(pid_);
  close(out_);
}

std::optional<std::string> readLine(int fd, std::string& pending, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (const auto end = pending.find('\n'); end != std::string::npos) {
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(std::max<long>(left.count(), 0)));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return std::nullopt;
    char buffer[65536];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    pending.append(buffer, static_cast<std::size_t>(n));
  }
}

std::optional<std::string> BackgroundProgram::readLine(std::chrono::milliseconds patience) {
  return test::readLine(out_, pending_, patience);
}

bool isRunning(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(file, stat);
  const auto close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

bool endsSoon(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (isRunning(pid) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return !isRunning(pid);
}

}  // namespace pendrel::test
