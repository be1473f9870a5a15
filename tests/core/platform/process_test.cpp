// The process runner: arguments, environment, streams, statuses, time limits and start failures.
#include "core/platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

Process::Request shell(const std::string& script) {
  Process::Request request;
  request.program = "/bin/sh";
  request.arguments = {"-c", script};
  return request;
}

// True when this test process has no child left unreaped.
bool noChildLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

TEST(ProcessTest, StatusesAndBothStreams) {
  struct Case {
    std::string script;
    int status;
    std::string output;
    std::string error;
    bool signaled = false;
  };
  const Case cases[] = {
      {"printf out; printf err >&2", 0, "out", "err"},
      {"printf 'a\\0b'; exit 3", 3, std::string("a\0b", 3), ""},
      {"exit 255", 255, "", ""},
      {"printf x; kill -TERM $$", 128 + SIGTERM, "x", "", true},
      {"kill -KILL $$", 128 + SIGKILL, "", "", true},
  };
  for (const auto& c : cases) {
    const auto result = Process::run(shell(c.script));
    EXPECT_EQ(result.status, c.status) << c.script;
    EXPECT_EQ(result.signaled, c.signaled) << c.script;
    EXPECT_EQ(result.output, c.output) << c.script;
    EXPECT_EQ(result.error, c.error) << c.script;
    EXPECT_FALSE(result.timedOut) << c.script;

    // The stream gives the same output in pieces and the same ending.
    Process::OutputStream stream(shell(c.script));
    std::string streamed;
    char piece[3];
    while (const std::size_t n = stream.read(piece, sizeof piece)) streamed.append(piece, n);
    const auto ending = stream.finish();
    EXPECT_EQ(streamed, c.output) << c.script;
    EXPECT_EQ(ending.status, c.status) << c.script;
    EXPECT_EQ(ending.signaled, c.signaled) << c.script;
    EXPECT_EQ(ending.error, c.error) << c.script;
  }
  EXPECT_TRUE(noChildLeft());
}

TEST(ProcessTest, StandardErrorIsKeptUpToItsLimit) {
  Process::Request request = shell("head -c 300000 /dev/zero | tr '\\0' e >&2; printf out");
  request.errorLimit = 1000;
  const auto result = Process::run(request);
  EXPECT_EQ(result.error, std::string(1000, 'e'));
  EXPECT_EQ(result.output, "out");
  Process::OutputStream stream(request);
  char piece[16];
  EXPECT_EQ(stream.read(piece, sizeof piece), 3u);
  EXPECT_EQ(stream.finish().error, std::string(1000, 'e'));
}

// A child that prints without end is stopped at its call's limit, with an
// error that names it; one that prints exactly the limit is read whole.
TEST(ProcessTest, StandardOutputPastItsLimitStopsTheChild) {
  Process::Request endless = shell("yes answer");
  endless.outputLimit = 100000;
  try {
    Process::run(endless);
    FAIL() << "the output was read";
  } catch (const Process::OutputTooLarge& error) {
    EXPECT_EQ(std::string(error.what()), "sh printed more than 100000 bytes, more than any answer read from it; it "
                                         "was stopped.");
    EXPECT_EQ(error.limit(), 100000u);
  }
  EXPECT_TRUE(noChildLeft());

  Process::Request large = shell("head -c 3000000 /dev/zero; exit 3");
  large.outputLimit = 2u << 20;
  EXPECT_THROW(Process::run(large), Process::OutputTooLarge);
  EXPECT_TRUE(noChildLeft());
  // The default suits a short answer only.
  EXPECT_THROW(Process::run(shell("head -c 3000000 /dev/zero")), Process::OutputTooLarge);

  Process::Request exact = shell("head -c 3000000 /dev/zero; exit 3");
  exact.outputLimit = 3000000;
  const auto result = Process::run(exact);
  EXPECT_EQ(result.output.size(), 3000000u);
  EXPECT_EQ(result.status, 3);
}

// Output far larger than a pipe passes through a small buffer while the
// child still writes, interleaved with standard error.
TEST(ProcessTest, StreamPassesOutputOfAnySize) {
  Process::OutputStream stream(shell("head -c 3000000 /dev/zero; head -c 200000 /dev/zero >&2; printf end"));
  std::size_t zeros = 0;
  std::string rest;
  char piece[4096];
  while (const std::size_t n = stream.read(piece, sizeof piece)) {
    for (std::size_t i = 0; i < n; ++i) {
      if (piece[i] == '\0') ++zeros;
      else rest += piece[i];
    }
  }
  EXPECT_EQ(zeros, 3000000u);
  EXPECT_EQ(rest, "end");
  const auto ending = stream.finish();
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(ending.error.size(), 200000u);
}

TEST(ProcessTest, DroppedStreamKillsAndReapsItsChild) {
  pid_t pid = 0;
  {
    Process::OutputStream stream(shell("echo $$; exec yes"));
    std::string first;
    char piece[64];
    while (first.find('\n') == std::string::npos) {
      const std::size_t n = stream.read(piece, sizeof piece);
      ASSERT_GT(n, 0u);
      first.append(piece, n);
    }
    pid = std::stoi(first.substr(0, first.find('\n')));
  }
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
  EXPECT_TRUE(noChildLeft());
}

TEST(ProcessTest, StreamTakesNoInputAndNoTimeLimit) {
  Process::Request withInput = shell("true");
  withInput.input = "x";
  EXPECT_THROW(Process::OutputStream{withInput}, std::invalid_argument);
  Process::Request limited = shell("true");
  limited.timeLimit = 1s;
  EXPECT_THROW(Process::OutputStream{limited}, std::invalid_argument);
  Process::Request missing;
  missing.program = "/nonexistent/program";
  EXPECT_THROW(Process::OutputStream{missing}, std::system_error);
  EXPECT_TRUE(noChildLeft());
}

TEST(ProcessTest, ArgumentsReachTheProgramVerbatim) {
  Process::Request request;
  request.program = "/usr/bin/printf";
  request.arguments = {"[%s]", "a b", "$HOME", "*", "; echo no", "", "'\"", "-n"};
  EXPECT_EQ(Process::run(request).output, "[a b][$HOME][*][; echo no][]['\"][-n]");
}

TEST(ProcessTest, StandardStreamsDefaultToTheNullDevice) {
  Process::Request request = shell("readlink /proc/self/fd/0; readlink /proc/self/fd/2; cat; echo end");
  request.captureError = false;
  EXPECT_EQ(Process::run(request).output, "/dev/null\n/dev/null\nend\n");
}

TEST(ProcessTest, InputBytesAreWrittenAndClosed) {
  struct Case {
    std::string input;
  };
  std::string large(3 * 1024 * 1024, 'x');
  for (std::size_t i = 0; i < large.size(); i += 4099) large[i] = static_cast<char>(i % 256);
  const Case cases[] = {{""}, {std::string("a\0\nb", 4)}, {large}};
  for (const auto& c : cases) {
    Process::Request request;
    request.program = "/bin/cat";
    request.input = c.input;
    request.outputLimit = large.size();
    const auto result = Process::run(request);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output.size(), c.input.size());
    EXPECT_TRUE(result.output == c.input);
  }
}

TEST(ProcessTest, InputTheChildNeverReadsIsDroppedQuietly) {
  Process::Request request = shell("exec 0<&-; printf done");
  request.input = std::string(2 * 1024 * 1024, 'y');
  const auto result = Process::run(request);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "done");
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

TEST(ProcessTest, FullPipesOnBothStreamsDoNotDeadlock) {
  // The child fills standard error first: a runner that read standard output to
  // its end before touching standard error would wait forever.
  const auto result = Process::run(shell("head -c 1000000 /dev/zero >&2; head -c 700000 /dev/zero; "
                                         "head -c 300000 /dev/zero >&2"));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output.size(), 700000u);
  EXPECT_EQ(result.error.size(), 1300000u);
}

TEST(ProcessTest, EnvironmentIsExactlyTheGivenEntries) {
  Process::Environment environment;
  environment.set("A", "1");
  environment.set("B", "x=y");
  Process::Request request;
  request.program = "/usr/bin/env";
  request.environment = environment;
  EXPECT_EQ(Process::run(request).output, "A=1\nB=x=y\n");
}

TEST(ProcessTest, EnvironmentSetAndRemovePrefix) {
  std::optional<Process::Environment> current;
  {
    test::ScopedVariable first("PENDREL_PROCESS_TEST", "old");
    test::ScopedVariable second("PENDREL_PROCESS_TEST_2", "two");
    current = Process::Environment::current();
  }
  auto& environment = *current;
  auto count = [&](std::string_view entry) {
    return std::count(environment.entries().begin(), environment.entries().end(), entry);
  };
  EXPECT_EQ(count("PENDREL_PROCESS_TEST=old"), 1);

  environment.set("PENDREL_PROCESS_TEST", "new");
  EXPECT_EQ(count("PENDREL_PROCESS_TEST=old"), 0);
  EXPECT_EQ(count("PENDREL_PROCESS_TEST=new"), 1);
  EXPECT_EQ(count("PENDREL_PROCESS_TEST_2=two"), 1);

  environment.removePrefix("PENDREL_PROCESS_TEST");
  EXPECT_EQ(count("PENDREL_PROCESS_TEST=new"), 0);
  EXPECT_EQ(count("PENDREL_PROCESS_TEST_2=two"), 0);
  EXPECT_FALSE(environment.entries().empty());
}

TEST(ProcessTest, SetReplacesEveryDuplicateInPlace) {
  Process::Environment environment;
  environment.set("X", "1");
  environment.set("Y", "2");
  environment.set("X", "3");
  environment.set("Z", "4");
  ASSERT_EQ(environment.entries(), (std::vector<std::string>{"X=3", "Y=2", "Z=4"}));
  environment.removePrefix("x");
  EXPECT_EQ(environment.entries().size(), 3u);  // names are case-sensitive
}

TEST(ProcessTest, TimeLimitStopsAndReapsTheChild) {
  struct Case {
    std::string script;
    int stopSignal;
    int status;
  };
  const Case cases[] = {
      // Killed outright.
      {"printf partial; exec sleep 30", SIGKILL, 128 + SIGKILL},
      // A gentle stop the child honours. The whole group gets it, so the
      // shell would report its stopped sleep on the closed error pipe.
      {"exec 2>/dev/null; trap 'exit 7' TERM; while :; do sleep 0.05; done", SIGTERM, 7},
      // A gentle stop the child ignores: killed after the grace period.
      {"trap '' TERM; exec sleep 30", SIGTERM, 128 + SIGKILL},
      // Closed its output but never exits.
      {"exec >&- 2>&-; exec sleep 30", SIGKILL, 128 + SIGKILL},
  };
  for (const auto& c : cases) {
    Process::Request request = shell(c.script);
    request.timeLimit = 300ms;
    request.stopSignal = c.stopSignal;
    const auto result = Process::run(request);
    EXPECT_TRUE(result.timedOut) << c.script;
    EXPECT_EQ(result.status, c.status) << c.script;
    EXPECT_TRUE(noChildLeft()) << c.script;
  }
}

TEST(ProcessTest, OutputHeldOpenByAGrandchildCountsAgainstTheLimit) {
  Process::Request request = shell("sleep 2 & printf started");
  request.timeLimit = 200ms;
  const auto result = Process::run(request);
  EXPECT_TRUE(result.timedOut);
  EXPECT_EQ(result.output, "started");
  EXPECT_TRUE(noChildLeft());
}


// The first line of the output made only of digits: the process id a script printed with `echo $!`.
std::optional<pid_t> printedProcess(const std::string& output) {
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::stoi(line);
    }
  }
  return std::nullopt;
}

TEST(ProcessTest, TimeOutStopsWhatTheChildStarted) {
  for (const int stopSignal : {SIGKILL, SIGTERM}) {
    // A limit that passes before a busy machine has even started the shell's sleep says nothing about
    // stopping it: the run is made again with twice the time until the sleep was started.
    Process::Result result;
    for (auto limit = std::chrono::milliseconds(3s); limit <= 48s; limit *= 2) {
      Process::Request request = shell("sleep 30 & echo $!; wait");
      request.timeLimit = limit;
      request.stopSignal = stopSignal;
      result = Process::run(request);
      ASSERT_TRUE(result.timedOut) << stopSignal;
      EXPECT_TRUE(noChildLeft()) << stopSignal;
      if (printedProcess(result.output)) break;
    }
    const std::optional<pid_t> grandchild = printedProcess(result.output);
    ASSERT_TRUE(grandchild) << stopSignal;
    EXPECT_TRUE(test::endsSoon(*grandchild)) << stopSignal;
  }
}

// With endGroup, what the child leaves behind ends when it exits: a quiet
// sleeper, one that ignores the gentle stop, and one that keeps writing.
TEST(ProcessTest, EndGroupStopsWhatTheChildLeftRunning) {
  for (const std::string script : {"sleep 30 & echo $!",
                                   "sh -c 'trap \"\" TERM; sleep 30' & echo $!",
                                   "(i=0; while [ $i -lt 200 ]; do echo tick; sleep 0.05; i=$((i+1)); done) & echo $!"}) {
    SCOPED_TRACE(script);
    // The pause lets the one that ignores the gentle stop set that up first.
    Process::Request request = shell(script + "; sleep 0.3");
    request.endGroup = true;
    request.stopSignal = SIGTERM;
    const auto result = Process::run(request);
    EXPECT_EQ(result.status, 0);
    // The writer may tick before the shell prints its process id.
    const std::optional<pid_t> grandchild = printedProcess(result.output);
    ASSERT_TRUE(grandchild) << result.output;
    // The writer's ten seconds of ticks were cut short.
    EXPECT_LT(std::count(result.output.begin(), result.output.end(), '\n'), 100);
    EXPECT_TRUE(test::endsSoon(*grandchild));
    EXPECT_TRUE(noChildLeft());
  }
}

TEST(ProcessTest, ChildWithinItsLimitIsNotStopped) {
  Process::Request request = shell("printf fine");
  request.timeLimit = 20s;
  const auto result = Process::run(request);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "fine");
}

TEST(ProcessTest, StartFailuresThrowTheSystemError) {
  test::TempFolder folder;
  const auto plain = folder.write("plain", "#!/bin/sh\n", 0644);
  struct Case {
    std::string program;
    int error;
  };
  const Case cases[] = {
      {folder / "missing", ENOENT},
      {plain, EACCES},
      {folder.path(), EACCES},
      {"sh", ENOENT},  // no search of PATH
  };
  for (const auto& c : cases) {
    Process::Request request;
    request.program = c.program;
    try {
      Process::run(request);
      ADD_FAILURE() << c.program << " started";
    } catch (const std::system_error& e) {
      EXPECT_EQ(e.code().value(), c.error) << c.program;
    }
  }
  EXPECT_TRUE(noChildLeft());
}

TEST(ProcessTest, CallerDescriptorsDoNotLeakIntoTheChild) {
  const int fd = open("/dev/null", O_RDONLY);  // deliberately without close-on-exec
  ASSERT_GE(fd, 0);
  Process::Request request;
  request.program = "/usr/bin/readlink";
  request.arguments = {"/proc/self/fd/" + std::to_string(fd)};
  const auto result = Process::run(request);
  close(fd);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "");
}

TEST(ProcessTest, ChildStartsWithDefaultSignalHandling) {
  // A signal blocked or ignored by the calling thread would let the child survive its own SIGTERM.
  struct Case {
    bool block;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigset_t previousMask;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previousAction {};
    if (c.block) pthread_sigmask(SIG_BLOCK, &term, &previousMask);
    else sigaction(SIGTERM, &ignore, &previousAction);

    const auto result = Process::run(shell("kill -TERM $$; printf survived"));

    if (c.block) pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    else sigaction(SIGTERM, &previousAction, nullptr);
    EXPECT_EQ(result.status, 128 + SIGTERM) << c.block;
    EXPECT_EQ(result.output, "") << c.block;
  }
}

TEST(ProcessSearch, OnlyAbsolutePathFoldersAreSearched) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"/usr/bin:/bin", {"/usr/bin/zstd", "/bin/zstd"}},
      {"bin:./tools::/opt/x", {"/opt/x/zstd"}},
      {"", {}},
  };
  for (const auto& [path, expected] : cases) {
    test::ScopedVariable variable("PATH", path);
    EXPECT_EQ(Process::pathCandidates("zstd"), expected) << path;
  }
}

TEST(ProcessSearch, ExecutableMeansARegularFileWithTheRight) {
  test::TempFolder folder;
  EXPECT_TRUE(Process::isExecutableFile(folder.write("run", "#!/bin/sh\n", 0755)));
  EXPECT_FALSE(Process::isExecutableFile(folder.write("plain", "text", 0644)));
  EXPECT_FALSE(Process::isExecutableFile(folder.path()));
  EXPECT_FALSE(Process::isExecutableFile(folder / "missing"));
}

}  // namespace
}  // namespace pendrel

namespace pendrel {
namespace {

// The working folder, both streams into one file (emptied first, mode 0600)
// and a session of the child's own.
TEST(ProcessTest, FolderOutputFileAndSession) {
  test::TempFolder folder;
  const std::string log = folder.write("run.log", "old text that must go\n", 0644);
  ::chmod(log.c_str(), 0600);
  Process::Request request;
  request.program = "/bin/sh";
  request.arguments = {"-c", "pwd; echo err >&2; cut -d' ' -f6 /proc/$$/stat; echo $$"};
  request.directory = folder.path();
  request.outputFile = log;
  request.newSession = true;
  const auto result = Process::run(request);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "");
  std::ifstream in(log);
  std::string cwd, err, session, pid;
  std::getline(in, cwd);
  std::getline(in, err);
  std::getline(in, session);
  std::getline(in, pid);
  EXPECT_EQ(cwd, folder.path());
  EXPECT_EQ(err, "err");
  EXPECT_EQ(session, pid);

  // A log that cannot be opened sends both streams nowhere; the child still runs.
  request.outputFile = folder / "missing/run.log";
  request.newSession = false;
  EXPECT_EQ(Process::run(request).status, 0);
  request.directory = folder / "missing";
  EXPECT_THROW(Process::run(request), std::system_error);
}

// A capped output file keeps the last bytes of both streams after a line
// that says how many were cut; output within the cap is kept whole.
TEST(ProcessTest, OutputFileKeepsTheLastBytes) {
  test::TempFolder folder;
  const std::string log = folder / "run.log";
  const auto read = [&] {
    std::ifstream in(log);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  Process::Request request = shell("head -c 100000 /dev/zero | tr '\\0' a; printf END >&2");
  request.outputFile = log;
  request.outputFileLimit = 1000;
  EXPECT_EQ(Process::run(request).status, 0);
  EXPECT_EQ(read(), "[… 99003 earlier bytes were cut …]\n" + std::string(997, 'a') + "END");
  request.outputFileLimit = 100003;
  EXPECT_EQ(Process::run(request).status, 0);
  EXPECT_EQ(read(), std::string(100000, 'a') + "END");
}

}  // namespace
}  // namespace pendrel
