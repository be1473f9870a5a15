// Process: posix_spawn with pipes, one poll loop over the pipes and a pidfd, a time limit enforced before the reap, and streamed output.
#include "core/platform/process.h"
#include "core/platform/capped_file.h"
#include "core/platform/descriptor.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>

// glibc 2.36 declares these without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

extern char** environ;

namespace pendrel::Process {
namespace {

constexpr std::size_t chunkSize = 65536;
// How long a child may take to end after a gentle stop signal before it is killed.
constexpr std::chrono::milliseconds killGrace{1000};
// How long output of a killed group is still read.
constexpr std::chrono::milliseconds drainGrace{200};

[[noreturn]] void fail(int error, const char* what) {
  throw std::system_error(error, std::generic_category(), what);
}

void check(int error, const char* what) {
  if (error != 0) fail(error, what);
}

struct Pipe {
  Descriptor read;
  Descriptor write;
};

// Both ends close on exec, so no other child started meanwhile inherits them.
Pipe makePipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) fail(errno, "pipe2");
  return {Descriptor(fds[0]), Descriptor(fds[1])};
}

void setNonBlocking(const Descriptor& fd) {
  const int flags = fcntl(fd.get(), F_GETFL);
  if (flags < 0 || fcntl(fd.get(), F_SETFL, flags | O_NONBLOCK) < 0) fail(errno, "fcntl");
}

std::string_view nameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// The null-terminated vector that posix_spawn takes, led by `first` when given.
std::vector<char*> cStrings(const std::vector<std::string>& items, const std::string* first = nullptr) {
  std::vector<char*> result;
  result.reserve(items.size() + 2);
  if (first != nullptr) result.push_back(const_cast<char*>(first->c_str()));
  for (const auto& item : items) result.push_back(const_cast<char*>(item.c_str()));
  result.push_back(nullptr);
  return result;
}

class SpawnSetup {
 public:
  SpawnSetup() {
    check(posix_spawn_file_actions_init(&actions), "posix_spawn_file_actions_init");
    if (const int error = posix_spawnattr_init(&attributes); error != 0) {
      posix_spawn_file_actions_destroy(&actions);
      fail(error, "posix_spawnattr_init");
    }
  }
  ~SpawnSetup() {
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // The child's descriptor `target` becomes `source`, or /dev/null opened with `flags` when source is absent.
  void connect(int target, const Descriptor* source, int flags) {
    if (source != nullptr) {
      check(posix_spawn_file_actions_adddup2(&actions, source->get(), target), "posix_spawn");
    } else {
      check(posix_spawn_file_actions_addopen(&actions, target, "/dev/null", flags, 0), "posix_spawn");
    }
  }

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
};

pid_t spawn(const Request& request, const Descriptor* input, const Descriptor* output, const Descriptor* error) {
  SpawnSetup setup;
  setup.connect(STDIN_FILENO, input, O_RDONLY);
  setup.connect(STDOUT_FILENO, output, O_WRONLY);
  setup.connect(STDERR_FILENO, error, O_WRONLY);
  // Descriptors the caller opened without close-on-exec (ledger files, sockets) stay behind.
  check(posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1), "posix_spawn");
  // The child starts with no blocked signals and default dispositions, whatever this thread uses.
  sigset_t signals;
  sigemptyset(&signals);
  check(posix_spawnattr_setsigmask(&setup.attributes, &signals), "posix_spawn");
  sigfillset(&signals);
  check(posix_spawnattr_setsigdefault(&setup.attributes, &signals), "posix_spawn");
  if (request.directory) {
    check(posix_spawn_file_actions_addchdir_np(&setup.actions, request.directory->c_str()), "posix_spawn");
  }
  // A group of its own, led by the child, so that stopping it reaches whatever it started; a
  // new session makes the same group and also leaves the controlling terminal behind.
  check(posix_spawnattr_setpgroup(&setup.attributes, 0), "posix_spawn");
  check(posix_spawnattr_setflags(&setup.attributes,
                                 POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                     (request.newSession ? POSIX_SPAWN_SETSID : POSIX_SPAWN_SETPGROUP)),
        "posix_spawn");

  auto argv = cStrings(request.arguments, &request.program);
  auto envp = cStrings(request.environment.entries());
  pid_t pid = 0;
  check(posix_spawn(&pid, request.program.c_str(), &setup.actions, &setup.attributes, argv.data(),
                    envp.data()),
        "posix_spawn");
  return pid;
}

// A started child, reaped exactly once, leading its own process group. Its
// id, and so its group's, stays reserved until the reap, so a signal sent to
// the group before then can only reach the child and what it started (unless
// they left the group); the destructor kills the group and reaps a child that
// an exception left behind.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {
    const int fd = pidfd_open(pid, 0);
    if (fd < 0) {
      const int error = errno;
      ::kill(-pid, SIGKILL);  // still unreaped, so the group is still this child's
      reap();
      fail(error, "pidfd_open");
    }
    pidfd_ = Descriptor(fd);
  }
  ~Child() {
    if (!reaped_) {
      signalGroup(SIGKILL);
      reap();
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  int pidfd() const { return pidfd_.get(); }
  void signalGroup(int number) const {
    if (!reaped_) ::kill(-pid_, number);
  }

  // True when the child has exited within the wait.
  bool awaitExit(std::chrono::milliseconds wait) const {
    const auto end = std::chrono::steady_clock::now() + wait;
    for (;;) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      pollfd entry{pidfd_.get(), POLLIN, 0};
      const int ready = poll(&entry, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
      if (ready > 0) return true;
      if (ready == 0 || errno != EINTR) return false;
    }
  }

  // Reaps the child into the result's status; throws when the status was lost.
  void reap(Result& result) {
    const auto status = reap();
    if (!status) fail(ECHILD, "waitpid");
    result.signaled = WIFSIGNALED(*status);
    result.status = result.signaled ? 128 + WTERMSIG(*status) : WEXITSTATUS(*status);
  }

 private:
  // The wait status; absent when it was lost.
  std::optional<int> reap() {
    reaped_ = true;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0) {
      if (errno != EINTR) return std::nullopt;
    }
    return status;
  }

  pid_t pid_;
  Descriptor pidfd_;
  bool reaped_ = false;
};

// A write to a pipe whose reader is gone raises SIGPIPE in the writing thread.
// It stays blocked in this thread while the input is written, and one that
// the write caused is taken off the pending set before the mask returns.
class BrokenPipeGuard {
 public:
  BrokenPipeGuard() {
    sigemptyset(&pipeSignal_);
    sigaddset(&pipeSignal_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previous_);
    sigset_t pending;
    sigpending(&pending);
    alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~BrokenPipeGuard() {
    if (broken_ && !alreadyPending_) {
      const timespec now{0, 0};
      while (sigtimedwait(&pipeSignal_, nullptr, &now) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  BrokenPipeGuard(const BrokenPipeGuard&) = delete;
  BrokenPipeGuard& operator=(const BrokenPipeGuard&) = delete;

  void noteBroken() { broken_ = true; }

 private:
  sigset_t pipeSignal_;
  sigset_t previous_;
  bool alreadyPending_ = false;
  bool broken_ = false;
};

// Reads what is ready into the sink, keeping at most `limit` bytes there.
void readChunk(Descriptor& fd, std::string& sink, std::size_t limit = std::string::npos) {
  char buffer[chunkSize];
  const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
  if (count > 0) {
    sink.append(buffer, std::min(static_cast<std::size_t>(count), limit - std::min(limit, sink.size())));
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
    fd.reset();
  }
}

void writeChunk(Descriptor& fd, std::string_view& pending, BrokenPipeGuard& guard) {
  const ssize_t count = ::write(fd.get(), pending.data(), std::min(pending.size(), chunkSize));
  if (count >= 0) {
    pending.remove_prefix(static_cast<std::size_t>(count));
    if (pending.empty()) fd.reset();
  } else if (errno != EINTR && errno != EAGAIN) {
    if (errno == EPIPE) guard.noteBroken();
    fd.reset();
  }
}

}  // namespace

namespace {

// "8 MiB", "64 KiB" or "100 bytes".
std::string sizeText(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

OutputTooLarge::OutputTooLarge(const std::string& program, std::size_t limit)
    : std::runtime_error(program.substr(program.rfind('/') + 1) + " printed more than " + sizeText(limit) +
                         ", more than any answer read from it; it was stopped."),
      limit_(limit) {}

Environment Environment::current() {
  Environment result;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    result.entries_.emplace_back(*entry);
  }
  return result;
}

void Environment::set(std::string_view name, std::string_view value) {
  std::string entry = std::string(name) + "=" + std::string(value);
  auto same = [name](const std::string& e) { return nameOf(e) == name; };
  const auto first = std::find_if(entries_.begin(), entries_.end(), same);
  if (first == entries_.end()) {
    entries_.push_back(std::move(entry));
    return;
  }
  *first = std::move(entry);
  entries_.erase(std::remove_if(first + 1, entries_.end(), same), entries_.end());
}

void Environment::removePrefix(std::string_view prefix) {
  std::erase_if(entries_, [prefix](const std::string& e) { return nameOf(e).starts_with(prefix); });
}

Result run(const Request& request) {
  std::optional<Pipe> input;
  if (request.input) input = makePipe();
  std::optional<Pipe> output;
  std::optional<Pipe> error;
  // An uncapped output file is the child's own, so that a process it leaves
  // behind (a detached starter's) holds no pipe of ours open; a capped one is
  // written through this process.
  Descriptor direct;
  std::optional<CappedFile> file;
  const bool capped = request.outputFileLimit != std::numeric_limits<std::size_t>::max();
  if (request.outputFile && !capped) {
    direct = Descriptor(::open(request.outputFile->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  } else if (request.outputFile) {
    file.emplace(*request.outputFile, request.outputFileLimit);
  }
  if (!request.outputFile || (file && file->valid())) output = makePipe();
  if (!request.outputFile && request.captureError) error = makePipe();
  const Descriptor* directOrNull = direct.valid() ? &direct : nullptr;
  // An output file takes standard error too.
  const Descriptor* errorTarget = error ? &error->write : (file && output ? &output->write : directOrNull);

  Child child(spawn(request, input ? &input->read : nullptr, output ? &output->write : directOrNull, errorTarget));
  const auto start = std::chrono::steady_clock::now();
  direct.reset();
  if (output) output->write.reset();
  if (error) error->write.reset();
  if (input) input->read.reset();

  Result result;
  Descriptor noOutput;
  Descriptor noError;
  Descriptor noInput;
  Descriptor& outputFd = output ? output->read : noOutput;
  Descriptor& errorFd = error ? error->read : noError;
  Descriptor& inputFd = input ? input->write : noInput;
  std::string_view pending = request.input ? std::string_view(*request.input) : std::string_view();
  std::optional<BrokenPipeGuard> guard;
  if (inputFd.valid()) {
    if (pending.empty()) inputFd.reset();
    else guard.emplace();
  }
  for (Descriptor* fd : {&outputFd, &errorFd, &inputFd}) {
    if (fd->valid()) setNonBlocking(*fd);
  }

  // Reads what is ready: the output into the file when there is one. One
  // byte past the limit is kept, which tells that the limit was passed.
  const std::size_t outputLimit = request.outputLimit == std::numeric_limits<std::size_t>::max()
                                      ? request.outputLimit
                                      : request.outputLimit + 1;
  auto readOutput = [&] {
    readChunk(outputFd, result.output, file ? std::string::npos : outputLimit);
    if (file) {
      file->write(result.output);
      result.output.clear();
    }
  };
  const auto overLimit = [&] { return result.output.size() > request.outputLimit; };
  bool exited = false;
  while ((outputFd.valid() || errorFd.valid() || !exited) && !(exited && request.endGroup) && !overLimit()) {
    int wait = -1;
    if (request.timeLimit) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(
          start + *request.timeLimit - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        result.timedOut = true;
        break;
      }
      wait = static_cast<int>(std::min<long long>(left.count(), INT_MAX));
    }
    pollfd entries[4];
    nfds_t count = 0;
    auto watch = [&](bool wanted, int fd, short events) {
      if (!wanted) return -1;
      entries[count] = {fd, events, 0};
      return static_cast<int>(count++);
    };
    const int outputAt = watch(outputFd.valid(), outputFd.get(), POLLIN);
    const int errorAt = watch(errorFd.valid(), errorFd.get(), POLLIN);
    const int inputAt = watch(inputFd.valid(), inputFd.get(), POLLOUT);
    const int exitAt = watch(!exited, child.pidfd(), POLLIN);
    if (poll(entries, count, wait) < 0) {
      if (errno == EINTR) continue;
      fail(errno, "poll");
    }
    auto ready = [&](int at) { return at >= 0 && entries[at].revents != 0; };
    if (ready(outputAt)) readOutput();
    if (ready(errorAt)) readChunk(errorFd, result.error, request.errorLimit);
    if (ready(inputAt)) writeChunk(inputFd, pending, *guard);
    if (ready(exitAt)) exited = true;
  }

  inputFd.reset();
  // Serves the outputs until both have closed and the child has exited, or the time is up.
  auto drainUntil = [&](std::chrono::steady_clock::time_point end) {
    while (outputFd.valid() || errorFd.valid() || !exited) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return;
      pollfd entries[3] = {
          {outputFd.get(), POLLIN, 0}, {errorFd.get(), POLLIN, 0}, {exited ? -1 : child.pidfd(), POLLIN, 0}};
      if (poll(entries, 3, static_cast<int>(left.count())) < 0) {
        if (errno == EINTR) continue;
        fail(errno, "poll");
      }
      if (entries[0].revents != 0) readOutput();
      if (entries[1].revents != 0) readChunk(errorFd, result.error, request.errorLimit);
      if (entries[2].revents != 0) exited = true;
    }
  };
  const bool stopped = overLimit();
  if (result.timedOut || request.endGroup || stopped) {
    child.signalGroup(request.stopSignal);
    if (request.stopSignal != SIGKILL) drainUntil(std::chrono::steady_clock::now() + killGrace);
    // Whatever of the group is left, the child included when it ignored a gentle stop.
    child.signalGroup(SIGKILL);
    // What the group wrote before it ended; a process that left the group may hold the output open.
    drainUntil(std::chrono::steady_clock::now() + drainGrace);
  }
  outputFd.reset();
  errorFd.reset();
  if (file) file->finish();
  child.reap(result);
  if (stopped) throw OutputTooLarge(request.program, request.outputLimit);
  return result;
}

struct OutputStream::State {
  Pipe output;
  std::optional<Pipe> error;
  std::size_t errorLimit;
  std::optional<Child> child;
  Result result;

  // Waits until standard output or standard error is ready, serving standard
  // error meanwhile; false once standard output has ended.
  bool awaitOutput() {
    while (output.read.valid()) {
      pollfd entries[2] = {{output.read.get(), POLLIN, 0}, {-1, POLLIN, 0}};
      if (error && error->read.valid()) entries[1].fd = error->read.get();
      if (poll(entries, 2, -1) < 0) {
        if (errno == EINTR) continue;
        fail(errno, "poll");
      }
      if (entries[1].revents != 0) readChunk(error->read, result.error, errorLimit);
      if (entries[0].revents != 0) return true;
    }
    return false;
  }
};

OutputStream::OutputStream(const Request& request) : state_(std::make_unique<State>()) {
  if (request.input || request.timeLimit || request.outputFile) {
    throw std::invalid_argument("an output stream takes no input, no time limit and no output file");
  }
  state_->output = makePipe();
  // A larger pipe lets the program write more before it waits for this side
  // to read: a decoder streaming hundreds of megabytes then stops and wakes
  // a sixteenth as often. Only a hint: a refused size keeps the default.
  ::fcntl(state_->output.read.get(), F_SETPIPE_SZ, 1 << 20);
  if (request.captureError) state_->error = makePipe();
  state_->errorLimit = request.errorLimit;
  state_->child.emplace(spawn(request, nullptr, &state_->output.write,
                              state_->error ? &state_->error->write : nullptr));
  state_->output.write.reset();
  setNonBlocking(state_->output.read);
  if (state_->error) {
    state_->error->write.reset();
    setNonBlocking(state_->error->read);
  }
}

OutputStream::~OutputStream() = default;
OutputStream::OutputStream(OutputStream&&) noexcept = default;
OutputStream& OutputStream::operator=(OutputStream&&) noexcept = default;

std::size_t OutputStream::read(char* buffer, std::size_t size) {
  while (state_->awaitOutput()) {
    const ssize_t count = ::read(state_->output.read.get(), buffer, size);
    if (count > 0) return static_cast<std::size_t>(count);
    if (count == 0 || (errno != EINTR && errno != EAGAIN)) state_->output.read.reset();
  }
  return 0;
}

Result OutputStream::finish() {
  char discard[chunkSize];
  while (read(discard, sizeof discard) > 0) {
  }
  while (state_->error && state_->error->read.valid()) {
    pollfd entry{state_->error->read.get(), POLLIN, 0};
    if (poll(&entry, 1, -1) < 0) {
      if (errno == EINTR) continue;
      fail(errno, "poll");
    }
    readChunk(state_->error->read, state_->result.error, state_->errorLimit);
  }
  state_->child->reap(state_->result);
  return std::move(state_->result);
}

std::vector<std::string> pathCandidates(std::string_view program) {
  std::vector<std::string> candidates;
  const char* path = std::getenv("PATH");
  std::string_view rest(path ? path : "");
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const auto entry = rest.substr(0, colon);
    if (entry.starts_with('/')) candidates.push_back(std::string(entry) + "/" + std::string(program));
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return candidates;
}

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

}  // namespace pendrel::Process
