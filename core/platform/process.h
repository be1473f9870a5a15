// Process: the one way the core runs another program and collects what it prints.
#pragma once

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pendrel::Process {

// The environment handed to a child: "NAME=value" entries, in order.
class Environment {
 public:
  // The calling process's environment as it is at the time of the call.
  static Environment current();

  // Sets NAME=value: replaces the first entry of that name in place and drops
  // any later ones, or appends when there is none.
  void set(std::string_view name, std::string_view value);
  // Removes every entry whose name starts with the prefix (case-sensitive).
  void removePrefix(std::string_view prefix);

  const std::vector<std::string>& entries() const { return entries_; }

 private:
  std::vector<std::string> entries_;
};

// One run of a program. The program is started directly with an explicit
// argument vector (never through a shell, never searched on PATH).
struct Request {
  // Path of the executable; also the child's first argument.
  std::string program;
  // The arguments after the program name.
  std::vector<std::string> arguments;
  Environment environment = Environment::current();
  // Bytes written to the child's standard input, which is then closed;
  // absent: standard input is /dev/null.
  std::optional<std::string> input;
  // False: standard error goes to /dev/null instead of being collected.
  bool captureError = true;
  // Counted from the start; the child must have closed its output and exited
  // by then. Absent: no limit.
  std::optional<std::chrono::milliseconds> timeLimit;
  // Sent to the child's process group when the time limit passes; any
  // signal other than SIGKILL is followed by SIGKILL to the group once the
  // child has ended or a second has passed.
  int stopSignal = SIGKILL;
};

struct Result {
  // The exit code (0 to 255), or 128 plus the number of the ending signal.
  int status = 0;
  std::string output;
  std::string error;
  // The time limit passed and the child was stopped; the outputs are partial.
  bool timedOut = false;
};

// Runs the program to its end and reaps it; both output pipes and the input
// are served together, so a child that fills one pipe never blocks the other.
// The child leads a process group of its own, so a time-out stops what it
// started as well; the group is signalled only while the child is still
// unreaped, so no unrelated process can ever receive the signal.
// Throws std::system_error (errno category) when the pipes cannot be made or
// the program cannot be started; a non-zero status is an ordinary result.
Result run(const Request& request);

}  // namespace pendrel::Process
