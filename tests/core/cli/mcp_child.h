// MCPChild: a PendrelCLI mcp process that a test or benchmark talks to over its standard input and output.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/cli/mcp_lines.h"
#include "tests/support/run_program.h"

extern char** environ;

namespace pendrel::testing {

class MCPChild {
 public:
  // Starts the program with the arguments; standard error is collected.
  explicit MCPChild(const std::vector<std::string>& argv) {
    // Writes to a child that has gone must fail, not end the caller.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
      throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // The child starts with the default action of a broken pipe, as under
    // an agent client, not with the ignoring this process chose.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    input_ = in[1];
    output_ = out[0];
    error_ = err[0];
    if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
  }
  ~MCPChild() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      wait();
    }
    for (const int fd : {input_, output_, error_}) {
      if (fd >= 0) ::close(fd);
    }
  }
  MCPChild(const MCPChild&) = delete;
  MCPChild& operator=(const MCPChild&) = delete;

  // Writes the line and its line end; false when the child no longer reads.
  bool send(const std::string& line) { return MCP::writeAll(input_, line + "\n"); }

  // The next output line without its line end; nothing at the end of the
  // output or when none came in time.
  std::optional<std::string> readLine(std::chrono::milliseconds patience = std::chrono::seconds(30)) {
    return test::readLine(output_, pending_, patience);
  }

  // Sends the request and returns the answer line.
  std::string ask(const std::string& request) {
    if (!send(request)) throw std::runtime_error("the server stopped reading");
    const auto answer = readLine();
    if (!answer) throw std::runtime_error("no answer to " + request);
    return *answer;
  }

  // Ends the child's input, as a client that disconnects does.
  void closeInput() {
    ::close(input_);
    input_ = -1;
  }
  // Stops reading the child's output: its next answer has no reader.
  void closeOutput() {
    ::close(output_);
    output_ = -1;
  }

  // Waits for the child and returns its exit status, or 128 plus the signal
  // that ended it.
  int wait() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // Everything the child wrote to standard error; call after wait().
  std::string errors() {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(error_, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int error_ = -1;
  std::string pending_;
};

// The built PendrelCLI.
inline std::string pendrelCLI() { return std::string(PENDREL_BIN_DIR) + "/PendrelCLI"; }

}  // namespace pendrel::testing
