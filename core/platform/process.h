// Process: the one way the core runs another program and collects what it prints.
#pragma once

#include <chrono>
#include <csignal>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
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
  // Standard output past this many bytes stops the child's group at once
  // and run() throws OutputTooLarge, so a child that writes without end
  // cannot fill the caller's memory. The default fits a short answer; a call
  // that reads more names what it needs. Not for an output file.
  std::size_t outputLimit = std::size_t{1} << 20;
  // Standard error past this many bytes is read and dropped, for the same reason.
  std::size_t errorLimit = std::numeric_limits<std::size_t>::max();
  // Counted from the start; the child must have closed its output and exited
  // by then. Absent: no limit.
  std::optional<std::chrono::milliseconds> timeLimit;
  // Sent to the child's process group when the time limit passes; any
  // signal other than SIGKILL is followed by SIGKILL to the group once the
  // child has ended or a second has passed.
  int stopSignal = SIGKILL;
  // The child's working folder; absent: this process's.
  std::optional<std::string> directory;
  // Standard output and error both go to this file, created (mode 0600) or
  // emptied, and nothing is collected; when it cannot be opened they go to
  // /dev/null. With a limit below they pass through this process; without
  // one the file is the child's own, so what it leaves running holds no pipe
  // of ours. run() only.
  std::optional<std::string> outputFile;
  // The output file keeps at most the last this many bytes of output, after
  // a line saying how many were cut.
  std::size_t outputFileLimit = std::numeric_limits<std::size_t>::max();
  // When the child exits, what it started and left running in its group is
  // stopped as on a time-out (stopSignal, then SIGKILL) before the child is
  // reaped, and output still open after that is not waited for.
  bool endGroup = false;
  // The child leads a new session, with no controlling terminal, instead of
  // only a new process group.
  bool newSession = false;
};

struct Result {
  // The exit code (0 to 255), or 128 plus the number of the ending signal.
  int status = 0;
  // A signal ended the child (an exit code of 128 or more looks the same in status).
  bool signaled = false;
  std::string output;
  std::string error;
  // The time limit passed and the child was stopped; the outputs are partial.
  bool timedOut = false;
};

// Thrown by run() when standard output passes the request's limit. The
// child's group has been stopped and the child reaped by then.
class OutputTooLarge : public std::runtime_error {
 public:
  OutputTooLarge(const std::string& program, std::size_t limit);

  std::size_t limit() const { return limit_; }

 private:
  std::size_t limit_;
};

// Runs the program to its end and reaps it; both output pipes and the input
// are served together, so a child that fills one pipe never blocks the other.
// The child leads a process group of its own, so a time-out stops what it
// started as well; the group is signalled only while the child is still
// unreaped, so no unrelated process can ever receive the signal.
// Throws std::system_error (errno category) when the pipes cannot be made or
// the program cannot be started, OutputTooLarge past the output limit; a
// non-zero status is an ordinary result.
Result run(const Request& request);

// A started program whose standard output the caller reads as it arrives, so
// output of any size passes through a small buffer. Standard input is
// /dev/null; standard error is collected on the side as run() collects it.
// Dropping the stream before finish() kills and reaps the child, so a caller
// that stops reading early leaves no process behind.
class OutputStream {
 public:
  // Starts the program. Throws std::system_error as run() does, and
  // std::invalid_argument when the request has input, a time limit or an
  // output file.
  explicit OutputStream(const Request& request);
  ~OutputStream();
  OutputStream(OutputStream&&) noexcept;
  OutputStream& operator=(OutputStream&&) noexcept;

  // Up to `size` bytes of standard output, waiting until some arrive; 0 once
  // the output has ended.
  std::size_t read(char* buffer, std::size_t size);
  // Drains what is left of both outputs (standard output is dropped), reaps
  // the child and returns its status and standard error.
  Result finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// `program` in each absolute folder of PATH, in PATH's order. Relative entries
// are skipped: they would run whatever program of that name the current
// folder holds (a project an agent or a stranger controls).
std::vector<std::string> pathCandidates(std::string_view program);

// Whether the path is a regular file this process may execute.
bool isExecutableFile(const std::string& path);

}  // namespace pendrel::Process
