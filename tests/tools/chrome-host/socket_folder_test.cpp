// The socket folder, socket addresses and the same-user peer check.
#include <filesystem>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/tools/chrome-host/bridge_fixtures.h"
#include "tools/chrome-host/chrome_wire.h"

namespace pendrel::PendrelChromeWire {
namespace {

using bridge_test::ScopedVariable;
using bridge_test::ScratchFolder;

mode_t modeOf(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return 0;
  return info.st_mode;
}

class SocketFolderTest : public ::testing::Test, protected bridge_test::ScratchRuntime {};

TEST_F(SocketFolderTest, CreatedPrivateWhenAskedTo) {
  EXPECT_FALSE(directory(false));
  EXPECT_FALSE(std::filesystem::exists(folder)) << "only the host creates the folder";
  EXPECT_EQ(directory(true), folder);
  EXPECT_EQ(modeOf(folder), S_IFDIR | 0700);
  EXPECT_EQ(directory(false), folder);
  EXPECT_EQ(directory(true), folder);
}

void makeFolder(const std::string& path, mode_t mode) {
  ::mkdir(path.c_str(), 0700);
  ::chmod(path.c_str(), mode);
}

TEST_F(SocketFolderTest, RefusesFoldersThatAreNotPrivate) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"mode 0755", [](const std::string& p) { makeFolder(p, 0755); }},
      {"mode 0600", [](const std::string& p) { makeFolder(p, 0600); }},
      {"mode 0701", [](const std::string& p) { makeFolder(p, 0701); }},
      {"a file",
       [](const std::string& p) {
         bridge_test::writeFile(p, "");
         ::chmod(p.c_str(), 0700);
       }},
      {"a link to a private folder",
       [](const std::string& p) {
         makeFolder(p + "-target", 0700);
         ::symlink((p + "-target").c_str(), p.c_str());
       }},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(folder + "-target");
    c.make(folder);
    EXPECT_FALSE(directory(false)) << c.what;
    EXPECT_FALSE(directory(true)) << c.what;
  }
}

TEST_F(SocketFolderTest, ExistingFolderIsNeverCorrected) {
  makeFolder(folder, 0755);
  EXPECT_FALSE(directory(true));
  EXPECT_EQ(modeOf(folder), S_IFDIR | 0755);
}

TEST_F(SocketFolderTest, RefusesAnotherUsersFolder) {
  if (!bridge_test::isRoot()) GTEST_SKIP() << "needs root to hand a folder to another user";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(::chown(folder.c_str(), bridge_test::otherUser, bridge_test::otherUser), 0);
  EXPECT_FALSE(directory(false));
  EXPECT_FALSE(directory(true));
}

TEST_F(SocketFolderTest, CreateFailsWhereNothingCanBeMade) {
  ScopedVariable missing{"XDG_RUNTIME_DIR", base / "no/such/place"};
  EXPECT_FALSE(directory(true));
}

TEST(SocketFolderPlaceTest, RuntimeFolderThenTemporaryFolderThenTmp) {
  ScratchFolder runtime;
  ScratchFolder temporary;
  struct Case {
    std::optional<std::string> runtime;
    std::optional<std::string> temporary;
    std::string expected;
  };
  const Case cases[] = {
      {runtime.path(), temporary.path(), runtime / "pendrel-chrome"},
      {runtime.path() + "/", temporary.path(), runtime / "pendrel-chrome"},
      {std::nullopt, temporary.path(), temporary / "pendrel-chrome"},
      {"", temporary.path(), temporary / "pendrel-chrome"},
      {"relative/run", temporary.path(), temporary / "pendrel-chrome"},
  };
  for (const auto& c : cases) {
    ScopedVariable setRuntime{"XDG_RUNTIME_DIR", c.runtime};
    ScopedVariable setTemporary{"TMPDIR", c.temporary};
    EXPECT_EQ(directory(true), c.expected) << c.runtime.value_or("(unset)");
    std::filesystem::remove(c.expected);
  }
}

TEST(SocketPathTest, AtMost103Bytes) {
  std::string longest = "/" + std::string(102, 'a');
  auto address = socketPath(longest);
  ASSERT_TRUE(address);
  EXPECT_EQ(address->sun_family, AF_UNIX);
  EXPECT_EQ(std::string(address->sun_path), longest);
  EXPECT_EQ(address->sun_path[103], '\0');
  EXPECT_FALSE(socketPath(longest + "a"));
  EXPECT_FALSE(socketPath(std::string("/tmp/a\0b", 8))) << "an embedded zero would shorten the name";
}

TEST(SocketPathTest, AddressBindsAndConnects) {
  ScratchFolder base;
  auto address = socketPath(base / "s");
  ASSERT_TRUE(address);
  Descriptor listener(::socket(AF_UNIX, SOCK_STREAM, 0));
  Descriptor client(::socket(AF_UNIX, SOCK_STREAM, 0));
  auto bind = [&](const sockaddr* a, socklen_t n) { return ::bind(listener.get(), a, n); };
  auto connect = [&](const sockaddr* a, socklen_t n) { return ::connect(client.get(), a, n); };
  ASSERT_EQ(withAddress(*address, bind), 0);
  ASSERT_EQ(::listen(listener.get(), 1), 0);
  EXPECT_EQ(withAddress(*address, connect), 0);
  EXPECT_TRUE(std::filesystem::is_socket(base / "s"));
}

class LocalPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::chmod(base.path().c_str(), 0755);
    auto address = socketPath(path);
    ASSERT_TRUE(address);
    ASSERT_EQ(withAddress(*address, [&](const sockaddr* a, socklen_t n) { return ::bind(listener.get(), a, n); }), 0);
    ::chmod(path.c_str(), 0777);
    ASSERT_EQ(::listen(listener.get(), 4), 0);
  }

  // Connects to the listener; false when that fails.
  bool connectTo(int fd) {
    auto address = socketPath(path);
    return withAddress(*address, [&](const sockaddr* a, socklen_t n) { return ::connect(fd, a, n); }) == 0;
  }

  ScratchFolder base;
  std::string path = base / "s";
  Descriptor listener{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
};

TEST_F(LocalPeerTest, SameUserOnBothEnds) {
  Descriptor client(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  ASSERT_TRUE(connectTo(client.get()));
  Descriptor accepted(::accept(listener.get(), nullptr, nullptr));
  EXPECT_TRUE(localPeer(client.get()));
  EXPECT_TRUE(localPeer(accepted.get()));
}

TEST_F(LocalPeerTest, AnotherUserOnEitherEnd) {
  if (!bridge_test::isRoot()) GTEST_SKIP() << "needs root to act as another user";
  bool childSawForeignPeer = bridge_test::runAsOtherUser([&] {
    Descriptor client(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return connectTo(client.get()) && !localPeer(client.get());
  });
  EXPECT_TRUE(childSawForeignPeer);
  Descriptor accepted(::accept(listener.get(), nullptr, nullptr));
  ASSERT_TRUE(accepted.valid());
  EXPECT_FALSE(localPeer(accepted.get()));
}

TEST_F(LocalPeerTest, NoPeerIsNoLocalPeer) {
  Descriptor unconnected(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  auto [in, out] = bridge_test::makePipe();
  EXPECT_FALSE(localPeer(unconnected.get()));
  EXPECT_FALSE(localPeer(in.get()));
  EXPECT_FALSE(localPeer(-1));
}

}  // namespace
}  // namespace pendrel::PendrelChromeWire
