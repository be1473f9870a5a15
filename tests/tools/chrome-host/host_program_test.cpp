// The tab host program, driven by a harness that plays the browser on its standard
// input and output and the application on its socket.
#include <filesystem>
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>

#include <chrono>
#include <thread>
#include <vector>

#include "tests/tools/chrome-host/bridge_fixtures.h"
#include "tools/chrome-host/chrome_wire.h"

extern char** environ;

namespace pendrel::PendrelChromeWire {
namespace {

using bridge_test::frameBytes;
using bridge_test::ScratchFolder;
using bridge_test::writeAll;
using bridge_test::writeFile;

const std::string origin = "chrome-extension://nbgdjakfehpilcmonbgdjakfehpilcmo/";
const std::string manifestText = R"({"name": "com.velmorrow.pendrel.chrome", "allowed_origins": [")" + origin + R"("]})";
const std::string hostProgram = std::string(PENDREL_BIN_DIR) + "/PendrelChromeHost";

double in(double seconds) { return now() + seconds; }

// Every byte until the peer closes, or nothing when it does not close in time.
// A peer that closes without reading what it was sent resets the connection.
std::optional<std::string> bytesUntilClosed(int fd, double deadline) {
  std::string bytes;
  char buffer[8192];
  while (ready(fd, POLLIN, deadline)) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno == ECONNRESET)) return bytes;
    if (n < 0) return std::nullopt;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return std::nullopt;
}

// A running PendrelChromeHost with pipes for its standard input and output.
class HostProcess {
 public:
  HostProcess(const std::string& program, const std::vector<std::string>& arguments,
              const std::vector<std::string>& environment, std::optional<uid_t> user = std::nullopt) {
    int input[2];
    int output[2];
    ::pipe2(input, O_CLOEXEC);
    ::pipe2(output, O_CLOEXEC);
    std::vector<std::string> argumentTexts{program};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentTexts = environment;
    for (char** entry = environ; *entry; ++entry) {
      std::string text = *entry;
      if (text.starts_with("ASAN_") || text.starts_with("UBSAN_") || text.starts_with("LSAN_")) {
        environmentTexts.push_back(text);
      }
    }
    auto pointers = [](std::vector<std::string>& texts) {
      std::vector<char*> list;
      for (auto& text : texts) list.push_back(text.data());
      list.push_back(nullptr);
      return list;
    };
    auto argv = pointers(argumentTexts);
    auto envp = pointers(environmentTexts);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(input[0], 0);
      ::dup2(output[1], 1);
      if (user && (::setgroups(0, nullptr) != 0 || ::setresgid(*user, *user, *user) != 0 ||
                   ::setresuid(*user, *user, *user) != 0)) {
        ::_exit(126);
      }
      ::execve(program.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    toHost_ = Descriptor(input[1]);
    fromHost_ = Descriptor(output[0]);
  }

  ~HostProcess() {
    toHost_.reset();
    if (!exitStatus(5.0)) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  pid_t pid() const { return pid_; }
  int toHost() const { return toHost_.get(); }
  int fromHost() const { return fromHost_.get(); }
  void closeInput() { toHost_.reset(); }
  void closeOutput() { fromHost_.reset(); }

  // The exit status once the host has ended, or nothing while it runs on.
  std::optional<int> exitStatus(double seconds) {
    if (status_) return status_;
    double deadline = in(seconds);
    do {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (now() < deadline);
    return std::nullopt;
  }

 private:
  pid_t pid_ = -1;
  Descriptor toHost_;
  Descriptor fromHost_;
  std::optional<int> status_;
};

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  return names;
}

class HostProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::chmod(root.path().c_str(), 0755);
    ::mkdir(home.c_str(), 0755);
    ::mkdir(runtime.c_str(), 0755);
    writeFile(manifestPath, manifestText);
  }

  std::vector<std::string> environment() const { return {"HOME=" + home, "XDG_RUNTIME_DIR=" + runtime}; }

  std::unique_ptr<HostProcess> start(std::vector<std::string> arguments = {origin}) {
    return std::make_unique<HostProcess>(hostProgram, arguments, environment());
  }

  // Starts the host with the origin and waits until it has its socket.
  void serve(std::vector<std::string> arguments = {origin}) {
    host = start(std::move(arguments));
    socket = socketOf(*host);
  }

  // The host's socket, "s-<pid>-<8 upper-case hexadecimal digits>", once it listens.
  std::string socketOf(const HostProcess& process) {
    std::string prefix = "s-" + std::to_string(process.pid()) + "-";
    auto isSocketName = [&](const std::string& name) {
      return name.size() == prefix.size() + 8 && name.starts_with(prefix) &&
             name.find_first_not_of("0123456789ABCDEF", prefix.size()) == std::string::npos;
    };
    double deadline = in(10);
    while (now() < deadline) {
      for (const auto& name : namesIn(socketFolder)) {
        if (isSocketName(name)) return socketFolder + "/" + name;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the host made no socket";
    return {};
  }

  // The application's side: a connection to the host. The socket file
  // appears when the host binds it, a moment before it listens.
  Descriptor connectTo(const std::string& socket) {
    auto address = socketPath(socket);
    EXPECT_TRUE(address);
    double deadline = in(5);
    for (;;) {
      Descriptor connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
      auto connect = [&](const sockaddr* a, socklen_t n) { return ::connect(connection.get(), a, n); };
      if (withAddress(*address, connect) == 0) return connection;
      if (errno != ECONNREFUSED || now() > deadline) {
        ADD_FAILURE() << "cannot connect to the host: " << std::strerror(errno);
        return connection;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // A connection that has sent the question.
  Descriptor ask(const std::string& socket, const Request& question) {
    Descriptor connection = connectTo(socket);
    EXPECT_TRUE(write(question, connection.get(), in(2)));
    return connection;
  }
  // A connection that has sent the bytes, if the host took them.
  Descriptor askRaw(const std::string& socket, const std::string& bytes) {
    Descriptor connection = connectTo(socket);
    ::send(connection.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    return connection;
  }

  // The browser's side: the next question the host relays.
  std::optional<Request> questionFrom(const HostProcess& host, double seconds = 3) {
    return read<Request>(host.fromHost(), in(seconds));
  }
  void answer(const HostProcess& host, const Reply& reply) { ASSERT_TRUE(write(reply, host.toHost(), in(2))); }

  // A full exchange that must succeed: the host is still serving.
  void expectRoundTrip(const HostProcess& host, const std::string& socket) {
    Request asked;
    Descriptor app = ask(socket, asked);
    auto relayed = questionFrom(host);
    ASSERT_TRUE(relayed);
    EXPECT_EQ(relayed->id, asked.id);
    answer(host, Reply(1, asked.id, Reply::Status::noTab));
    auto reply = read<Reply>(app.get(), in(3));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->valid(asked));
  }

  // A question the browser sees but leaves unanswered until the host gives up.
  Request unansweredQuestion() {
    Request asked;
    Descriptor app = ask(socket, asked);
    EXPECT_TRUE(questionFrom(*host));
    expectClosedWithoutAnswer(app.get());
    return asked;
  }

  // The application's connection ends without an answer.
  void expectClosedWithoutAnswer(int app) { EXPECT_EQ(bytesUntilClosed(app, in(3)), ""); }
  void expectNothingRelayed(const HostProcess& host, double seconds = 1.0) {
    EXPECT_FALSE(ready(host.fromHost(), POLLIN, in(seconds)));
  }

  ScratchFolder root;
  std::string home = root / "home";
  std::string runtime = root / "run";
  std::string socketFolder = runtime + "/pendrel-chrome";
  std::string manifestPath = home + "/.config/google-chrome/NativeMessagingHosts/com.velmorrow.pendrel.chrome.json";
  std::unique_ptr<HostProcess> host;
  std::string socket;
};

TEST_F(HostProgramTest, StartUpRefusalsExitWithOneAndMakeNoSocket) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"no origin", {}, [] {}},
      {"unlisted origin", {"chrome-extension://abcdefghijklmnopabcdefghijklmnop/"}, [] {}},
      {"no manifest", {origin}, [&] { std::filesystem::remove(manifestPath); }},
      {"socket folder of mode 0755", {origin}, [&] { ::mkdir(socketFolder.c_str(), 0755); }},
      {"socket folder cannot be made", {origin}, [&] { std::filesystem::remove_all(runtime); }},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(runtime);
    ::mkdir(runtime.c_str(), 0755);
    writeFile(manifestPath, manifestText);
    c.prepare();
    auto refused = start(c.arguments);
    EXPECT_EQ(refused->exitStatus(10), 1) << c.what;
    EXPECT_EQ(namesIn(socketFolder), std::vector<std::string>{}) << c.what;
  }
}

TEST_F(HostProgramTest, OriginWithoutTrailingSlashIsAccepted) {
  serve({origin.substr(0, origin.size() - 1), "ignored", "arguments"});
  expectRoundTrip(*host, socket);
}

TEST_F(HostProgramTest, SocketPathTooLongEndsServingWithZero) {
  std::string deep = root / std::string(90 - root.path().size(), 'd');
  ::mkdir(deep.c_str(), 0755);
  HostProcess tooLong(hostProgram, {origin}, {"HOME=" + home, "XDG_RUNTIME_DIR=" + deep});
  EXPECT_EQ(tooLong.exitStatus(10), 0);
  EXPECT_EQ(namesIn(deep + "/pendrel-chrome"), std::vector<std::string>{});
}

TEST_F(HostProgramTest, RelaysOneQuestionAndItsReEncodedAnswer) {
  serve();
  struct stat info;
  ASSERT_EQ(::lstat(socket.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::lstat(socketFolder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  Request asked;
  Descriptor app = ask(socket, asked);
  auto relayed = questionFrom(*host);
  ASSERT_TRUE(relayed);
  EXPECT_EQ(relayed->id, asked.id);
  EXPECT_TRUE(relayed->valid());

  // The extension's frame: lower-case id, members in another order, an extra member.
  std::string lowerID = asked.id.text();
  for (char& c : lowerID) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  writeAll(host->toHost(), frameBytes(R"({"profile": "Work", "url": "https://example.com/a/b", "extra": [1],)"
                                      R"( "status": "tab", "id": ")" + lowerID + R"(", "version": 1})"));
  std::string expected = R"({"version": 1, "id": ")" + asked.id.text() +
                         R"(", "status": "tab", "url": "https://example.com/a/b", "profile": "Work"})";
  EXPECT_EQ(bytesUntilClosed(app.get(), in(3)), frameBytes(expected));

  expectRoundTrip(*host, socket);
}

TEST_F(HostProgramTest, InvalidQuestionsNeverReachTheBrowser) {
  serve();
  const std::string questions[] = {
      frameBytes(Request(2, "snapshot", UUID::random()).toJSON().pythonText(std::nullopt)),
      frameBytes(Request(1, "other", UUID::random()).toJSON().pythonText(std::nullopt)),
      frameBytes(R"({"version": 1, "type": "snapshot"})"),
      frameBytes("{broken"),
      frameBytes(maxFrame + 1, std::string(16, 'x')),
  };
  for (const auto& bytes : questions) {
    Descriptor app = askRaw(socket, bytes);
    expectClosedWithoutAnswer(app.get());
    expectNothingRelayed(*host, 0.2);
  }
  expectRoundTrip(*host, socket);
}

TEST_F(HostProgramTest, SilentApplicationTimesOut) {
  serve();
  Descriptor app = askRaw(socket, "");
  expectClosedWithoutAnswer(app.get());
  expectNothingRelayed(*host, 0.2);
  expectRoundTrip(*host, socket);
}

TEST_F(HostProgramTest, SilentBrowserTimesOutAndItsLateAnswerIsDropped) {
  serve();
  Request first = unansweredQuestion();

  // Arriving between exchanges: drained and dropped, the host serves on.
  answer(*host, Reply(1, first.id, Reply::Status::noTab));
  EXPECT_FALSE(host->exitStatus(0.3));
  expectRoundTrip(*host, socket);
}

TEST_F(HostProgramTest, AnswerToAnEarlierQuestionIsSkipped) {
  serve();
  Request first = unansweredQuestion();
  Request second;
  Descriptor app = ask(socket, second);
  ASSERT_TRUE(questionFrom(*host));
  answer(*host, Reply(1, first.id, Reply::Status::tab, "https://first.example/"));
  answer(*host, Reply(1, second.id, Reply::Status::tab, "https://second.example/"));
  auto reply = read<Reply>(app.get(), in(3));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->id, second.id);
  EXPECT_EQ(reply->url, "https://second.example/");
}

TEST_F(HostProgramTest, AnswersFailingTheChecksAreDropped) {
  serve();
  Request asked;
  Descriptor app = ask(socket, asked);
  ASSERT_TRUE(questionFrom(*host));
  answer(*host, Reply(1, asked.id, Reply::Status::tab, "https://example.com/?q=secret"));
  answer(*host, Reply(1, asked.id, Reply::Status::tab, "https://example.com/", "bad.profile"));
  answer(*host, Reply(2, asked.id, Reply::Status::noTab));
  answer(*host, Reply(1, asked.id, Reply::Status::noTab, "https://example.com/"));
  answer(*host, Reply(1, asked.id, Reply::Status::tab, "https://example.com/ok", "Work"));
  auto reply = read<Reply>(app.get(), in(3));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->url, "https://example.com/ok");
  EXPECT_EQ(bytesUntilClosed(app.get(), in(3)), "") << "one answer per connection";
}

TEST_F(HostProgramTest, BrowserClosingInputEndsTheHostAndRemovesItsSocket) {
  serve();
  expectRoundTrip(*host, socket);
  host->closeInput();
  EXPECT_EQ(host->exitStatus(10), 0);
  EXPECT_EQ(namesIn(socketFolder), std::vector<std::string>{});
}

TEST_F(HostProgramTest, UnreadableFrameBetweenExchangesStopsTheHost) {
  const std::string frames[] = {
      frameBytes(R"({"version": 1, "id": ")" + UUID::random().text() + R"("})"),
      frameBytes(Request().toJSON().pythonText(std::nullopt)),
      frameBytes("not json"),
      frameBytes(0, ""),
      frameBytes(maxFrame + 1, "{}"),
      frameBytes(40, "{\"version\""),
  };
  for (const auto& bytes : frames) {
    serve();
    writeAll(host->toHost(), bytes);
    EXPECT_EQ(host->exitStatus(10), 0);
    EXPECT_FALSE(std::filesystem::exists(socket));
  }
}

TEST_F(HostProgramTest, RemovedManifestStopsTheHostAtTheNextConnection) {
  serve();
  expectRoundTrip(*host, socket);
  std::filesystem::remove(manifestPath);
  EXPECT_FALSE(host->exitStatus(0.3)) << "the manifest is checked when a connection arrives";
  // The host may close before the question is even written.
  Descriptor app = askRaw(socket, frameBytes(Request().toJSON().pythonText(std::nullopt)));
  EXPECT_EQ(host->exitStatus(10), 0);
  expectNothingRelayed(*host, 0.2);
  expectClosedWithoutAnswer(app.get());
  EXPECT_FALSE(std::filesystem::exists(socket));
}

TEST_F(HostProgramTest, SurvivesAnApplicationThatLeftEarly) {
  serve();
  Request asked;
  {
    Descriptor app = ask(socket, asked);
  }
  ASSERT_TRUE(questionFrom(*host));
  answer(*host, Reply(1, asked.id, Reply::Status::noTab));
  EXPECT_FALSE(host->exitStatus(0.3));
  expectRoundTrip(*host, socket);
}

TEST_F(HostProgramTest, SurvivesABrowserThatStoppedReading) {
  serve();
  host->closeOutput();
  Descriptor app = ask(socket, Request());
  expectClosedWithoutAnswer(app.get());
  EXPECT_FALSE(host->exitStatus(0.3)) << "a failed write to the browser is no signal";
  host->closeInput();
  EXPECT_EQ(host->exitStatus(10), 0);
  EXPECT_FALSE(std::filesystem::exists(socket));
}

TEST_F(HostProgramTest, RefusesAnotherUsersConnection) {
  if (!bridge_test::isRoot()) GTEST_SKIP() << "needs root to run the host as another user";
  // The host runs as the other user, from a copy it may execute; the harness
  // (root) connects to it as a foreign peer.
  std::string program = root / "PendrelChromeHost";
  std::filesystem::copy_file(hostProgram, program);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path())) {
    ::chown(entry.path().c_str(), bridge_test::otherUser, bridge_test::otherUser);
  }
  HostProcess foreign(program, {origin}, environment(), bridge_test::otherUser);
  socket = socketOf(foreign);
  struct stat info;
  ASSERT_EQ(::lstat(socket.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, bridge_test::otherUser);

  // The host may close before the question is even written.
  Descriptor app = askRaw(socket, frameBytes(Request().toJSON().pythonText(std::nullopt)));
  expectClosedWithoutAnswer(app.get());
  expectNothingRelayed(foreign, 0.3);
  foreign.closeInput();
  EXPECT_EQ(foreign.exitStatus(10), 0);
  EXPECT_FALSE(std::filesystem::exists(socket));
}

}  // namespace
}  // namespace pendrel::PendrelChromeWire
