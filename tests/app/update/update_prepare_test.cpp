// Preparing a release over https from a local server: staging beside the install, reuse, and each way it fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "app/update/update_installer.h"
#include "tests/app/update/drip.h"
#include "tests/app/update/release_fixture.h"
#include "tests/app/update/tls_front.h"
#include "tests/support/http_server.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using UpdateInstaller::Failure;

// Each file and folder under the path with its size, in order.
std::vector<std::pair<std::string, std::uintmax_t>> treeOf(const std::string& path) {
  std::vector<std::pair<std::string, std::uintmax_t>> tree;
  for (const auto& entry : fs::recursive_directory_iterator(path)) {
    tree.emplace_back(entry.path().lexically_relative(path).string(), entry.is_regular_file() ? entry.file_size() : 0);
  }
  std::sort(tree.begin(), tree.end());
  return tree;
}

// An install of 1.0.0, a signed 2.0.0 archive, and https in front of a server whose answers each test picks.
class UpdatePrepareTest : public ::testing::Test {
 public:
  UpdatePrepareTest()
      : key(temp.path()),
        server([this](const test::HttpRequest& request, test::HttpExchange& exchange) {
          std::function<void(const test::HttpRequest&, test::HttpExchange&)> answer;
          {
            std::lock_guard lock(mutex);
            answer = handler;
          }
          answer(request, exchange);
        }),
        front(temp.path(), server.port()) {
    test::makeCopy(temp, install, "1.0.0");
    test::makeCopy(temp, temp / "release/Quillfen", "2.0.0");
    test::makeArchive(temp / "release", archive);
    serveArchive();
    transfer.certificates = front.certificate();
  }

  void serveArchive() {
    setHandler([this](const test::HttpRequest&, test::HttpExchange& exchange) {
      exchange.reply(200, test::readBytes(archive));
    });
  }

  void setHandler(std::function<void(const test::HttpRequest&, test::HttpExchange&)> answer) {
    std::lock_guard lock(mutex);
    handler = std::move(answer);
  }

  UpdateFeed feed(const std::string& path = "/Quillfen-2.0.0.tar.gz") {
    return *UpdateFeed::decode(test::signedFeed(key, temp.path(), "2.0.0", archive, front.root() + path));
  }

  // prepare's failure text, or "staged" and the path's end.
  std::string attempt(const UpdateFeed& update) {
    try {
      const std::string staged = UpdateInstaller::prepare(update, running, [this](double fraction) {
        reports.push_back(fraction);
      }, transfer);
      return "staged " + fs::path(staged).lexically_relative(temp.path()).string();
    } catch (const Failure& failure) {
      return failure.what();
    }
  }

  std::vector<std::string> versionFolder() const {
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempFolder temp;
  test::SigningKey key;
  std::string install = temp / "apps/Quillfen";
  std::string archive = temp / "Quillfen-2.0.0.tar.gz";
  std::string folder = temp / "apps/.Quillfen-update/2.0.0";
  std::mutex mutex;
  std::function<void(const test::HttpRequest&, test::HttpExchange&)> handler;
  test::HttpTestServer server;
  test::TlsFront front;
  UpdateInstaller::RunningCopy running{install, "1.0.0", Release::currentArchitecture(), {key.publicKey}};
  UpdateInstaller::Transfer transfer{2s, 1u << 20, "Quillfen/1.0.0", std::nullopt};
  std::vector<double> reports;
};

TEST_F(UpdatePrepareTest, ASignedReleaseIsStagedBesideTheInstallAndReusedOffline) {
  EXPECT_EQ(attempt(feed()), "staged apps/.Quillfen-update/2.0.0/Quillfen");
  EXPECT_EQ(Release::info(folder + "/Quillfen")->version, "2.0.0");
  EXPECT_EQ(versionFolder(), (std::vector<std::string>{"Quillfen", "Update.tar.gz"}));
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), 1.0);
  struct stat status {};
  ASSERT_EQ(::stat((temp / "apps/.Quillfen-update").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].header("user-agent"), "Quillfen/1.0.0");

  // The kept archive still proves itself: it is unpacked anew without the server.
  setHandler([](const test::HttpRequest&, test::HttpExchange& exchange) { exchange.reply(500, "down"); });
  fs::remove_all(folder + "/Quillfen");
  reports.clear();
  EXPECT_EQ(attempt(feed()), "staged apps/.Quillfen-update/2.0.0/Quillfen");
  EXPECT_EQ(reports, std::vector<double>{1.0});
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(UpdatePrepareTest, ADamagedKeptArchiveIsDownloadedAgainAndAnOlderReleaseIsRemoved) {
  test::makeCopy(temp, temp / "apps/.Quillfen-update/1.5.0/Quillfen", "1.5.0");
  temp.write("apps/.Quillfen-update/2.0.0/Update.tar.gz", "damaged");
  EXPECT_EQ(attempt(feed()), "staged apps/.Quillfen-update/2.0.0/Quillfen");
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_FALSE(fs::exists(temp / "apps/.Quillfen-update/1.5.0"));
}

TEST_F(UpdatePrepareTest, EachFailureSaysWhatWentWrongAndLeavesItsFilesBehind) {
  test::TempFolder elsewhere;
  const test::SigningKey stranger(elsewhere.path());
  const std::string bomb = elsewhere / "bomb.tar.gz";
  const auto installed = treeOf(install);
  struct Case {
    const char* name;
    std::function<void(UpdatePrepareTest&)> arrange;
    std::function<UpdateFeed(UpdatePrepareTest&)> feed;
    std::string failure;
    std::vector<std::string> left;
  };
  const auto standard = [](UpdatePrepareTest& t) { return t.feed(); };
  const Case cases[] = {
      {"not found",
       [](UpdatePrepareTest& t) {
         t.setHandler([](const test::HttpRequest&, test::HttpExchange& e) { e.reply(404, "missing"); });
       },
       standard, "The download failed. The server answered 404.", {}},
      {"another digest",
       [](UpdatePrepareTest&) {}, [](UpdatePrepareTest& t) {
         auto update = t.feed();
         (*update.sha256)[Release::currentArchitecture()] = std::string(64, '0');
         return update;
       },
       "The downloaded installer doesn't match the published checksum.", {"Update.tar.gz"}},
      {"another signer",
       [](UpdatePrepareTest&) {},
       [&](UpdatePrepareTest& t) {
         return *UpdateFeed::decode(test::signedFeed(stranger, elsewhere.path(), "2.0.0", t.archive,
                                                     t.front.root() + "/Quillfen-2.0.0.tar.gz"));
       },
       "The new version didn't pass the security check. Its signature doesn't match Quillfen's signing key.",
       {"Update.tar.gz"}},
      {"a redirect to plain http",
       [](UpdatePrepareTest& t) {
         const std::string plain = "http://127.0.0.1:" + std::to_string(t.server.port()) + "/plain";
         t.setHandler([plain](const test::HttpRequest&, test::HttpExchange& e) {
           e.reply(302, "", {{"Location", plain}});
         });
       },
       standard, "The download failed. Protocol \"http\" not supported or disabled in libcurl", {}},
      {"a server that stops sending",
       [](UpdatePrepareTest& t) {
         t.transfer.idle = 500ms;
         t.setHandler([](const test::HttpRequest&, test::HttpExchange& e) {
           e.send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nstart");
           e.pause(5s);
         });
       },
       standard, "The download failed. The request timed out.", {}},
      {"a server that drips",
       [](UpdatePrepareTest& t) {
         t.transfer.idle = 1s;
         t.transfer.slowest = 100;
         t.setHandler([](const test::HttpRequest&, test::HttpExchange& e) { test::drip(e); });
       },
       standard, "The download failed. The request timed out.", {}},
      {"more than the limit",
       [](UpdatePrepareTest& t) {
         t.transfer.limit = 100;
         // No length announced: the body itself runs past the limit.
         t.setHandler([&t](const test::HttpRequest&, test::HttpExchange& e) {
           e.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + test::readBytes(t.archive));
         });
       },
       standard, "The download failed. The server sent more than 100 bytes.", {}},
      {"a length announced past the limit",
       [](UpdatePrepareTest& t) {
         // The body is not waited for: the idle limit would end this with another failure.
         t.setHandler([](const test::HttpRequest&, test::HttpExchange& e) {
           e.send("HTTP/1.1 200 OK\r\nContent-Length: 10000000000\r\n\r\nstart");
           e.pause(5s);
         });
       },
       standard, "The download failed. The server announced more than 1048576 bytes.", {}},
      {"an archive that unpacks past the bound",
       [&](UpdatePrepareTest& t) {
         // A signed archive of a few hundred bytes whose sparse file tar would write out as 1.5 GiB.
         test::makeCopy(t.temp, t.temp / "bomb/Quillfen", "2.0.0");
         std::ofstream(t.temp / "bomb/Quillfen/share/payload");
         fs::resize_file(t.temp / "bomb/Quillfen/share/payload", 3 * (std::uint64_t{1} << 29));
         test::makeArchive(t.temp / "bomb", bomb, {"--sparse"});
         t.setHandler([&](const test::HttpRequest&, test::HttpExchange& e) { e.reply(200, test::readBytes(bomb)); });
       },
       [&](UpdatePrepareTest& t) {
         return *UpdateFeed::decode(
             test::signedFeed(t.key, t.temp.path(), "2.0.0", bomb, t.front.root() + "/Quillfen-2.0.0.tar.gz"));
       },
       "The installer couldn't be opened. It would unpack to more than 1 GiB.", {"Update.tar.gz"}},
      {"no installer for this computer",
       [](UpdatePrepareTest&) {},
       [](UpdatePrepareTest& t) {
         auto update = t.feed();
         update.signatures.reset();
         return update;
       },
       "The download failed. There's no installer for this computer in the update feed.", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(temp / "apps/.Quillfen-update");
    transfer.idle = 2s;
    transfer.limit = 1u << 20;
    serveArchive();
    c.arrange(*this);
    EXPECT_EQ(attempt(c.feed(*this)), c.failure);
    EXPECT_EQ(versionFolder(), c.left);
    EXPECT_FALSE(fs::exists(folder + "/Quillfen"));
    EXPECT_EQ(treeOf(install), installed);
    if (std::string(c.name) == "a redirect to plain http") {
      for (const auto& request : server.requests()) EXPECT_NE(request.target, "/plain");
    }
  }
}

TEST_F(UpdatePrepareTest, ASlowButSteadyDownloadIsNotCutOff) {
  transfer.idle = 500ms;
  setHandler([this](const test::HttpRequest&, test::HttpExchange& exchange) {
    const std::string body = test::readBytes(archive);
    exchange.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n");
    // About a second and a half in all, never more than a fifth of a second without a byte.
    const std::size_t step = body.size() / 8 + 1;
    for (std::size_t at = 0; at < body.size(); at += step) {
      exchange.send(std::string_view(body).substr(at, step));
      exchange.pause(200ms);
    }
  });
  EXPECT_EQ(attempt(feed()), "staged apps/.Quillfen-update/2.0.0/Quillfen");
  EXPECT_GT(reports.size(), 2u);
}

TEST_F(UpdatePrepareTest, TheFeedIsFetchedOverHttpsWithinItsLimit) {
  const std::string document = test::signedFeed(key, temp.path(), "2.0.0", archive, front.root() + "/a.tar.gz");
  setHandler([document](const test::HttpRequest&, test::HttpExchange& exchange) { exchange.reply(200, document); });
  auto feedTransfer = UpdateInstaller::Transfer::feed();
  EXPECT_EQ(feedTransfer.limit, 1u << 20);
  EXPECT_EQ(feedTransfer.idle, 20s);
  EXPECT_EQ(UpdateInstaller::Transfer::archive().limit, std::uint64_t{1} << 30);
  EXPECT_EQ(UpdateInstaller::Transfer::archive().idle, 60s);
  EXPECT_EQ(UpdateInstaller::Transfer::archive().slowest, 1024u);
  // The build tree is no install, so the build's own version speaks.
  EXPECT_EQ(Release::currentInstall(), std::nullopt);
  EXPECT_FALSE(UpdateInstaller::RunningCopy::current());
  EXPECT_EQ(UpdateInstaller::replacementProblem(Release::currentInstall(), Release::publicKeys()),
            "This copy isn't signed for automatic updates.");
  EXPECT_EQ(feedTransfer.userAgent, "Quillfen/" + Release::buildVersion());
  feedTransfer.certificates = front.certificate();
  EXPECT_EQ(UpdateFeed::decode(UpdateInstaller::fetch(front.root() + "/latest.json", feedTransfer)), feed("/a.tar.gz"));
  EXPECT_EQ(server.requests().front().header("user-agent"), "Quillfen/" + Release::buildVersion());
  // Plain http is never asked at all.
  try {
    UpdateInstaller::fetch("http://127.0.0.1:" + std::to_string(server.port()) + "/latest.json", feedTransfer);
    ADD_FAILURE() << "fetched over http";
  } catch (const UpdateInstaller::TransferError& error) {
    EXPECT_EQ(error.status(), std::nullopt);
  }
  EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
}  // namespace pendrel
