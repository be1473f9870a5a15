// Programs that tests start: run to their end and collected, or left running beside the test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pendrel::test {

struct ProgramRun {
  // The exit status, or 128 plus the signal number when a signal ended it.
  int status = 0;
  // Standard output, kept only when asked for; its length is counted either way.
  std::string out;
  std::uint64_t outBytes = 0;
  std::string err;
  // The program's peak resident memory so far (VmHWM, KiB), read each time
  // another 16 MiB of standard output has arrived: the first and the last
  // sample show whether memory grows with the amount of output. (The peak
  // that wait4 reports would include the memory of the calling process.)
  std::vector<long> peakRssKiB;
  // How many bytes of ProgramOptions::input the program took before it ended.
  std::size_t inputTaken = 0;
};

struct ProgramOptions {
  bool keepOutput = true;
  // Sends standard output to this file instead of the collecting pipe.
  std::optional<std::string> stdoutPath;
  // Bytes offered on standard input, which is then closed; without them
  // standard input is /dev/null.
  std::optional<std::string> input;
  // The program's whole environment ("NAME=value" entries) instead of this process's.
  std::optional<std::vector<std::string>> environment;
};

// Runs argv[0] (a path, no PATH search unless it has no "/") and waits for
// it to end.
ProgramRun runProgram(const std::vector<std::string>& argv, const ProgramOptions& options = {});

// The next line read from the descriptor without its line feed, with bytes
// read past it kept in `pending` for the next call; nullopt at the end of
// the input or when no whole line came within `patience`.
std::optional<std::string> readLine(int fd, std::string& pending, std::chrono::milliseconds patience);

// A program left running while a test talks to it, its standard error
// discarded; killed and reaped when the object goes.
class BackgroundProgram {
 public:
  explicit BackgroundProgram(const std::vector<std::string>& argv);
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  // The next line of standard output without its line feed; nullopt at its
  // end or when no whole line came within `patience`.
  std::optional<std::string> readLine(std::chrono::milliseconds patience);

  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
};

// True while the process runs: it exists and is not a zombie waiting for its reaper.
bool isRunning(pid_t pid);

// Waits up to five seconds for the process to end; true once it has.
bool endsSoon(pid_t pid);

}  // namespace pendrel::test
