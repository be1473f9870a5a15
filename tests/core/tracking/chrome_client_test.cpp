// The tab host client against fake hosts: which sockets it asks and which answers it keeps.
#include "core/tracking/chrome_client.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <chrono>

#include "tests/tools/chrome-host/bridge_fixtures.h"
#include "tests/tools/chrome-host/fake_tab_host.h"

namespace pendrel::PendrelChromeClient {
namespace {

namespace Wire = PendrelChromeWire;
using bridge_test::Answer;
using bridge_test::FakeHost;
using bridge_test::liveName;
using bridge_test::listenAt;
using bridge_test::noTab;
using bridge_test::ScopedVariable;
using bridge_test::ScratchFolder;
using bridge_test::serveQuestions;
using bridge_test::silent;
using bridge_test::tab;
using Wire::Reply;
using Wire::Request;

// A process id that belonged to a process that has ended.
pid_t deadProcess() {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

class ChromeClientTest : public ::testing::Test {
 protected:
  std::optional<Reply> ask() { return activeTab(folder.path()); }
  ScratchFolder folder;
};

TEST_F(ChromeClientTest, TheOneTabAnswerIsTheResult) {
  FakeHost tabHost(folder / liveName(1), tab("https://example.com/page", "Work"));
  FakeHost other(folder / liveName(2), noTab());
  FakeHost third(folder / liveName(3), noTab());
  auto result = ask();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, Reply::Status::tab);
  EXPECT_EQ(result->url, "https://example.com/page");
  EXPECT_EQ(result->profile, "Work");
  EXPECT_EQ(tabHost.stopped() + other.stopped() + third.stopped(), 3);
}

TEST_F(ChromeClientTest, NoneOrSeveralTabsGiveNothing) {
  {
    FakeHost a(folder / liveName(1), noTab());
    FakeHost b(folder / liveName(2), noTab());
    EXPECT_FALSE(ask());
  }
  std::filesystem::remove_all(folder.path());
  std::filesystem::create_directory(folder.path());
  FakeHost a(folder / liveName(1), tab("https://a.example/"));
  FakeHost b(folder / liveName(2), tab("https://a.example/"));
  EXPECT_FALSE(ask()) << "two tabs are never a guess, even alike";
}

TEST_F(ChromeClientTest, EmptyMissingOrStaleFoldersGiveNothing) {
  EXPECT_FALSE(ask());
  EXPECT_FALSE(activeTab(folder / "missing"));
  FakeHost stale(folder / ("s-" + std::to_string(deadProcess()) + "-0000ABCD"), tab("https://a.example/"));
  EXPECT_FALSE(ask());
  EXPECT_EQ(stale.stopped(), 0);
}

TEST_F(ChromeClientTest, NamesNotOfTheHostFormAreNeverAsked) {
  const std::string pid = std::to_string(::getpid());
  const std::string names[] = {
      "s-" + pid + "-0000abcd",  "s-" + pid + "-0000ABC",  "s-" + pid + "-0000ABCDE", "s-" + pid + "-0000ABCG",
      "s-2147483648-0000ABCD",   "s-0-0000ABCD",          "s--0000ABCD",             "x-" + pid + "-0000ABCD",
      "s-" + pid + "-0000ABCD.", "s-+" + pid + "-0000ABCD", "S-" + pid + "-0000ABCD",
  };
  for (const auto& name : names) {
    FakeHost host(folder / name, tab("https://a.example/"));
    EXPECT_FALSE(ask()) << name;
    EXPECT_EQ(host.stopped(), 0) << name;
    std::filesystem::remove(folder / name);
  }
}

TEST_F(ChromeClientTest, OnlyPrivateSocketsOfOurOwnAreAsked) {
  struct Case {
    const char* what;
    mode_t mode;
  };
  const Case cases[] = {{"mode 0666", 0666}, {"mode 0640", 0640}, {"mode 0700", 0700}};
  for (const auto& c : cases) {
    FakeHost host(folder / liveName(1), tab("https://a.example/"), c.mode);
    EXPECT_FALSE(ask()) << c.what;
    EXPECT_EQ(host.stopped(), 0) << c.what;
    std::filesystem::remove(folder / liveName(1));
  }
  bridge_test::writeFile(folder / liveName(2), "");
  ::chmod((folder / liveName(2)).c_str(), 0600);
  EXPECT_FALSE(ask()) << "a regular file";
}

TEST_F(ChromeClientTest, SocketFileOfAnotherUserIsNotAsked) {
  if (!bridge_test::isRoot()) GTEST_SKIP() << "needs root to hand a socket to another user";
  FakeHost host(folder / liveName(1), tab("https://a.example/"));
  ::chown((folder / liveName(1)).c_str(), bridge_test::otherUser, bridge_test::otherUser);
  EXPECT_FALSE(ask());
  EXPECT_EQ(host.stopped(), 0);
}

TEST_F(ChromeClientTest, HostRunningAsAnotherUserGetsNoQuestion) {
  if (!bridge_test::isRoot()) GTEST_SKIP() << "needs root to run a host as another user";
  // The host process is another user's while its socket file looks like ours:
  // only the peer check can tell.
  ::chmod(folder.path().c_str(), 0777);
  std::string path = folder / liveName(1);
  auto ready = bridge_test::makePipe();
  auto stop = bridge_test::makePipe();
  auto result = bridge_test::makePipe();
  pid_t child = ::fork();
  if (child == 0) {
    ready.first.reset();
    stop.second.reset();
    if (::setgroups(0, nullptr) != 0 || ::setresgid(bridge_test::otherUser, bridge_test::otherUser, bridge_test::otherUser) != 0 ||
        ::setresuid(bridge_test::otherUser, bridge_test::otherUser, bridge_test::otherUser) != 0) {
      ::_exit(1);
    }
    Descriptor listener = listenAt(path, 0666);
    bridge_test::writeAll(ready.second.get(), "r");
    char questions = static_cast<char>(serveQuestions(listener.get(), stop.first.get(), tab("https://a.example/")));
    bridge_test::writeAll(result.second.get(), std::string(1, questions));
    ::_exit(0);
  }
  ready.second.reset();
  result.second.reset();
  ASSERT_TRUE(Wire::ready(ready.first.get(), POLLIN, Wire::now() + 10));
  ::chown(path.c_str(), 0, 0);
  ::chmod(path.c_str(), 0600);
  EXPECT_FALSE(ask());
  stop.second.reset();
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(bridge_test::pendingBytes(result.first.get()), std::string(1, '\0'));
}

TEST_F(ChromeClientTest, AsksTheFirstSixteenNamesInTextOrder) {
  // Suffixes 0 to 16 in hexadecimal: "0000000F" is the 16th name in text
  // order and "00000010" the 17th, although it is the largest number.
  std::vector<std::unique_ptr<FakeHost>> hosts;
  for (unsigned i = 0; i <= 16; ++i) {
    Answer answer = i == 15 ? tab("https://sixteenth.example/") : i == 16 ? tab("https://last.example/") : noTab();
    hosts.push_back(std::make_unique<FakeHost>(folder / liveName(i), answer));
  }
  auto result = ask();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->url, "https://sixteenth.example/");
  EXPECT_EQ(hosts[16]->stopped(), 0);
  for (unsigned i = 0; i < 16; ++i) EXPECT_EQ(hosts[i]->stopped(), 1) << i;
}

TEST_F(ChromeClientTest, SilentHostCostsItsBudgetAndTheOthersStillCount) {
  FakeHost hanging(folder / liveName(1), silent());
  FakeHost answering(folder / liveName(2), tab("https://example.com/"));
  double start = Wire::now();
  auto result = ask();
  EXPECT_LT(Wire::now() - start, 5.0) << "the silent host must not hold the question";
  ASSERT_TRUE(result);
  EXPECT_EQ(result->url, "https://example.com/");
}

TEST_F(ChromeClientTest, AnswersFailingTheChecksAddNothing) {
  const Answer wrong[] = {
      [](const Request&) { return Reply(1, UUID::random(), Reply::Status::tab, "https://wrong-id.example/"); },
      tab("https://example.com/?q=1"),
      tab("https://example.com/", "bad.profile"),
      [](const Request& q) { return Reply(2, q.id, Reply::Status::tab, "https://v2.example/"); },
  };
  for (const auto& answer : wrong) {
    FakeHost bad(folder / liveName(1), answer);
    EXPECT_FALSE(ask());
    FakeHost good(folder / liveName(2), tab("https://good.example/"));
    auto result = ask();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->url, "https://good.example/") << "an invalid tab answer does not count as a second tab";
    good.stopped();
    bad.stopped();
    std::filesystem::remove(folder / liveName(1));
    std::filesystem::remove(folder / liveName(2));
  }
}

class ChromeClientFolderTest : public ::testing::Test, protected bridge_test::ScratchRuntime {};

TEST_F(ChromeClientFolderTest, HelperRunningLooksAtNamesAndLiveness) {
  EXPECT_FALSE(helperRunning()) << "no folder";
  ::mkdir(folder.c_str(), 0700);
  EXPECT_FALSE(helperRunning()) << "empty folder";
  bridge_test::writeFile(folder + "/s-" + std::to_string(deadProcess()) + "-0000ABCD", "");
  bridge_test::writeFile(folder + "/s-" + std::to_string(::getpid()) + "-0000abcd", "");
  EXPECT_FALSE(helperRunning()) << "stale or malformed names";
  bridge_test::writeFile(folder + "/" + liveName(7), "");
  EXPECT_TRUE(helperRunning()) << "a live name counts, whatever the file";
  ::chmod(folder.c_str(), 0755);
  EXPECT_FALSE(helperRunning()) << "a folder that is not private";
}

TEST_F(ChromeClientFolderTest, ActiveTabRunsInTheBackground) {
  EXPECT_FALSE(activeTab().get()) << "no folder";
  ::mkdir(folder.c_str(), 0700);
  FakeHost host(folder + "/" + liveName(1), tab("https://example.com/"));
  auto result = activeTab().get();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->url, "https://example.com/");
  ::chmod(folder.c_str(), 0750);
  EXPECT_FALSE(activeTab().get()) << "a folder that is not private";
}

}  // namespace
}  // namespace pendrel::PendrelChromeClient
