// The feed request over https from a local server, and the sentences its failures read as.
#include <gtest/gtest.h>

#include <atomic>
#include <string_view>

#include "app/update/update_check.h"
#include "tests/app/update/drip.h"
#include "tests/app/update/release_fixture.h"
#include "tests/app/update/tls_front.h"
#include "tests/support/http_server.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

struct Answer {
  int status;
  std::string body;
};

TEST(UpdateCheckTest, TheFeedIsReadOrItsFailureSaidInASentence) {
  test::TempFolder temp;
  std::mutex mutex;
  Answer answer{200, ""};
  test::HttpTestServer server([&](const test::HttpRequest&, test::HttpExchange& exchange) {
    std::lock_guard lock(mutex);
    exchange.reply(answer.status, answer.body);
  });
  test::TlsFront front(temp.path(), server.port());
  auto transfer = UpdateInstaller::Transfer::feed();
  transfer.certificates = front.certificate();
  const std::string address = front.root() + "/updates/latest.json";

  struct Case {
    int status;
    std::string_view body, failure;
  };
  const Case cases[] = {
      {200, R"({"version": "1.2.0", "notes": "Faster reports."})", ""},
      {404, "missing", "The update server answered 404."},
      {500, "broken", "The update server answered 500."},
      {200, R"({"version": 12})", "The update feed couldn't be read."},
      {200, "<html>", "The update feed couldn't be read."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    {
      std::lock_guard lock(mutex);
      answer = {c.status, std::string(c.body)};
    }
    try {
      const UpdateFeed feed = UpdateCheck::loadFeed(address, transfer);
      EXPECT_EQ(c.failure, "");
      EXPECT_EQ(feed.version, "1.2.0");
      EXPECT_EQ(feed.notes, "Faster reports.");
    } catch (const UpdateCheck::Failure& failure) {
      EXPECT_EQ(failure.what(), c.failure);
    }
  }
  EXPECT_EQ(server.requests().front().header("user-agent"), "Quillfen/" + Release::buildVersion());
  EXPECT_EQ(server.requests().front().target, "/updates/latest.json");
}

TEST(UpdateCheckTest, ATransferThatFailsGivesItsReasonAsASentence) {
  test::TempFolder temp;
  test::HttpTestServer server([](const test::HttpRequest&, test::HttpExchange& exchange) {
    exchange.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{");
    exchange.pause(5s);
  });
  test::TlsFront front(temp.path(), server.port());
  auto transfer = UpdateInstaller::Transfer::feed();
  transfer.certificates = front.certificate();
  transfer.idle = 1s;
  const auto failure = [&](const std::string& address) {
    try {
      UpdateCheck::loadFeed(address, transfer);
      return std::string("loaded");
    } catch (const UpdateCheck::Failure& failure) {
      return std::string(failure.what());
    }
  };
  EXPECT_EQ(failure(front.root() + "/latest.json"), "The request timed out.");
  // libcurl's own reason, closed with a full stop.
  EXPECT_EQ(failure(server.root() + "/latest.json"), "Protocol \"http\" not supported or disabled in libcurl.");
  // A certificate nobody vouches for. Loading the system's certificates can take longer than a second on a busy
  // machine, and the idle limit bounds the handshake too.
  transfer.certificates.reset();
  transfer.idle = 20s;
  const std::string untrusted = failure(front.root() + "/latest.json");
  EXPECT_EQ(untrusted.back(), '.');
  EXPECT_NE(untrusted, "The request timed out.");
  // A stop asked for ends the transfer at once.
  std::atomic<bool> stop = true;
  transfer.certificates = front.certificate();
  transfer.stop = &stop;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(failure(front.root() + "/latest.json"), "The transfer was stopped.");
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST(UpdateCheckTest, AFeedThatDripsEndsAtTheTotalLimitAndOneAnnouncedTooLargeIsNotRead) {
  test::TempFolder temp;
  test::HttpTestServer server([](const test::HttpRequest& request, test::HttpExchange& exchange) {
    if (request.target == "/drip.json") {
      test::drip(exchange);
      return;
    }
    // Twice the feed's limit announced, then nothing more for longer than the test waits.
    exchange.send("HTTP/1.1 200 OK\r\nContent-Length: 2097152\r\n\r\n{");
    exchange.pause(30s);
  });
  test::TlsFront front(temp.path(), server.port());
  auto transfer = UpdateInstaller::Transfer::feed();
  EXPECT_EQ(transfer.total, 20s);
  transfer.certificates = front.certificate();
  transfer.total = 2s;
  const auto failure = [&](const std::string& path) {
    try {
      UpdateCheck::loadFeed(front.root() + path, transfer);
      return std::string("loaded");
    } catch (const UpdateCheck::Failure& failure) {
      return std::string(failure.what());
    }
  };
  // Both end long before the 20 seconds without a byte that the idle limit waits for.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(failure("/drip.json"), "The request timed out.");
  EXPECT_EQ(failure("/large.json"), "The server announced more than 1048576 bytes.");
  EXPECT_LT(std::chrono::steady_clock::now() - started, 15s);
}

}  // namespace
}  // namespace pendrel
