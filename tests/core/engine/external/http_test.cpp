// HTTP: the client against a local server (answers, limits, redirects, time-outs, TLS) and its texts.
#include "core/engine/external/http.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "tests/support/http_server.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using test::HttpExchange;
using test::HttpRequest;
using test::HttpTestServer;
using namespace std::chrono_literals;

constexpr std::size_t kLimit = 8388608;

HTTP::Failure failureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const HTTP::Failure& failure) {
    return failure;
  }
  ADD_FAILURE() << "the request did not fail";
  return HTTP::Failure::transport("", false);
}

HTTP::Response get(const std::string& url, bool redirects = false, double timeout = 5, std::size_t limit = kLimit) {
  return HTTP::send(url, "GET", {}, std::nullopt, timeout, limit, redirects);
}

// One piece of a chunked body: its size in hexadecimal, the bytes, a line end.
std::string chunk(const std::string& piece) {
  char size[32];
  std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
  return size + piece + "\r\n";
}

std::string chunked(const std::vector<std::string>& pieces) {
  std::string body;
  for (const auto& piece : pieces) body += chunk(piece);
  return body + "0\r\n\r\n";
}

constexpr const char* kChunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";

TEST(HttpQueryTest, EncodesPairsInOrder) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{{"a b", "x/y"}, {"n", "é"}}, "a+b=x%2Fy&n=%C3%A9"},
      {{}, ""},
      {{{"", ""}}, "="},
      {{{"keep", "AZaz09-._~"}}, "keep=AZaz09-._~"},
      {{{"q", "a+b=c&d?e#f*%"}}, "q=a%2Bb%3Dc%26d%3Fe%23f%2A%25"},
      {{{"z", "2"}, {"a", "1"}, {"z", "3"}}, "z=2&a=1&z=3"},
      {{{"t", "\t\n\x7f"}}, "t=%09%0A%7F"},
  };
  for (const Case& c : cases) EXPECT_EQ(HTTP::query(c.pairs), c.expected);
}

TEST(HttpReasonTest, TableThenCapitalizedGenericPhrase) {
  const std::vector<std::pair<int, std::string>> cases = {
      {300, "Multiple Choices"},     {302, "Found"},
      {308, "Permanent Redirect"},   {404, "Not Found"},
      {413, "Request Entity Too Large"}, {422, "Unprocessable Entity"},
      {429, "Too Many Requests"},    {504, "Gateway Timeout"},
      {418, "Client Error"},         {406, "Client Error"},
      {306, "Redirected"},           {505, "Server Error"},
      {599, "Server Error"},         {101, "Informational"},
  };
  for (const auto& [code, phrase] : cases) EXPECT_EQ(HTTP::reason(code), phrase) << code;
}

TEST(HttpFailureTest, Texts) {
  const std::vector<std::pair<HTTP::Failure, std::string>> cases = {
      {HTTP::Failure::status(404, "x"), "HTTP Error 404: Not Found"},
      {HTTP::Failure::status(418, ""), "HTTP Error 418: Client Error"},
      {HTTP::Failure::transport("Could not resolve host: nowhere", false),
       "<urlopen error Could not resolve host: nowhere>"},
      {HTTP::Failure::transport("Operation timed out after 8000 ms", true), "timed out"},
      {HTTP::Failure::tooLarge(), "Response exceeds the size limit"},
  };
  for (const auto& [failure, text] : cases) {
    EXPECT_EQ(failure.pythonText(), text);
    EXPECT_STREQ(failure.what(), text.c_str());
  }
}

TEST(HttpEndpointTest, MovesUrlsToTheTestRoot) {
  struct Case {
    const char* root;
    std::string url;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"http://127.0.0.1:9/", "https://api.example.com/api/models?x=1", "http://127.0.0.1:9/api/models?x=1"},
      {"http://127.0.0.1:9///", "https://api.example.com:8443/a/b#frag", "http://127.0.0.1:9/a/b#frag"},
      {"http://127.0.0.1:9", "https://api.example.com", "http://127.0.0.1:9"},
      {"http://127.0.0.1:9/", "https://api.example.com?x=1", "http://127.0.0.1:9"},
      {"http://127.0.0.1:9", "api.example.com/v1/x", "http://127.0.0.1:9/v1/x"},
      {"http://127.0.0.1:9", "https://h/p://q/r", "http://127.0.0.1:9/p://q/r"},
      {"http://127.0.0.1:9/base", "https://h/v1", "http://127.0.0.1:9/base/v1"},
      {"", "https://api.example.com/x", "https://api.example.com/x"},
      {nullptr, "https://api.example.com/x", "https://api.example.com/x"},
  };
  for (const Case& c : cases) {
    test::ScopedVariable root("PENDREL_HTTP_ROOT", c.root);
    EXPECT_EQ(HTTP::endpoint(c.url), c.expected) << (c.root ? c.root : "(unset)") << " " << c.url;
  }
}

class HttpSendTest : public ::testing::Test {
 protected:
  // Requests to the local server must not go through a proxy of the machine.
  test::ScopedVariable noRoot_{"PENDREL_HTTP_ROOT", nullptr};
  test::ScopedVariable noProxy1_{"http_proxy", nullptr}, noProxy2_{"HTTP_PROXY", nullptr};
  test::ScopedVariable noProxy3_{"https_proxy", nullptr}, noProxy4_{"HTTPS_PROXY", nullptr};
  test::ScopedVariable noProxy5_{"all_proxy", nullptr}, noProxy6_{"ALL_PROXY", nullptr};
};

TEST_F(HttpSendTest, ReturnsTheAnswerWithLowerCasedHeaderNames) {
  HttpTestServer server([](const HttpRequest& request, HttpExchange& exchange) {
    exchange.reply(request.target == "/created" ? 201 : 200, "payload:" + request.body,
                   {{"Content-Type", "application/json"}, {"X-Count", "3"}});
  });
  const HTTP::Response response =
      HTTP::send(server.root() + "/items?page=2", "POST", {{"Authorization", "Bearer k"}, {"X-Empty", ""}},
                 std::string("{\"a\":1}"), 5, kLimit, false);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "payload:{\"a\":1}");
  EXPECT_EQ(response.headers.at("content-type"), "application/json");
  EXPECT_EQ(response.headers.at("x-count"), "3");
  EXPECT_EQ(response.headers.count("Content-Type"), 0u);

  const HttpRequest seen = server.requests().at(0);
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.target, "/items?page=2");
  EXPECT_EQ(seen.body, "{\"a\":1}");
  EXPECT_EQ(seen.header("authorization"), "Bearer k");
  EXPECT_EQ(seen.header("x-empty"), "");
  EXPECT_EQ(seen.header("expect"), std::nullopt);

  EXPECT_EQ(HTTP::send(server.root() + "/created", "PUT", {}, std::nullopt, 5, kLimit, false).status, 201);
  EXPECT_EQ(server.requests().at(1).method, "PUT");
}

TEST_F(HttpSendTest, StatusOutside2xxIsAStatusFailure) {
  const std::string longBody = std::string(1000, 'a') + std::string(4000, 'b');
  HttpTestServer server([&](const HttpRequest& request, HttpExchange& exchange) {
    if (request.target == "/missing") exchange.reply(404, longBody);
    if (request.target == "/broken") exchange.reply(500, longBody);
    if (request.target == "/teapot") exchange.reply(418, "short");
    if (request.target == "/moved") exchange.reply(302, "see there", {{"Location", "/there"}});
    if (request.target == "/there") exchange.reply(200, "there");
    if (request.target == "/cut") {
      exchange.send("HTTP/1.1 503 Busy\r\nContent-Length: 100\r\n\r\nbusy");
    }
  });
  struct Case {
    std::string path;
    std::size_t limit;
    int code;
    std::string body;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"/missing", kLimit, 404, longBody.substr(0, 1024), "HTTP Error 404: Not Found"},
      // The status decides even when the body also passes the limit.
      {"/broken", 100, 500, longBody.substr(0, 1024), "HTTP Error 500: Internal Server Error"},
      {"/teapot", kLimit, 418, "short", "HTTP Error 418: Client Error"},
      {"/moved", kLimit, 302, "see there", "HTTP Error 302: Found"},
      // ... and when the connection breaks inside the body.
      {"/cut", kLimit, 503, "busy", "HTTP Error 503: Service Unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const HTTP::Failure failure = failureOf([&] { get(server.root() + c.path, false, 5, c.limit); });
    EXPECT_EQ(failure.kind(), HTTP::Failure::Kind::status);
    EXPECT_EQ(failure.code(), c.code);
    EXPECT_EQ(failure.body(), c.body);
    EXPECT_EQ(failure.pythonText(), c.text);
  }
}

TEST_F(HttpSendTest, BodyMayReachTheLimitButNotPassIt) {
  constexpr std::size_t limit = 5000;
  const std::string exact(limit, 'x');
  HttpTestServer server([&](const HttpRequest& request, HttpExchange& exchange) {
    if (request.target == "/exact") exchange.reply(200, exact);
    if (request.target == "/over") exchange.reply(200, exact + "y");
    if (request.target == "/chunked-exact") exchange.send(kChunkedHead + chunked({exact.substr(0, 3000), exact.substr(3000)}));
    if (request.target == "/chunked-over") exchange.send(kChunkedHead + chunked({exact, "y"}));
  });
  for (const std::string path : {"/exact", "/chunked-exact"}) {
    EXPECT_EQ(get(server.root() + path, false, 5, limit).body, exact) << path;
  }
  for (const std::string path : {"/over", "/chunked-over"}) {
    const HTTP::Failure failure = failureOf([&] { get(server.root() + path, false, 5, limit); });
    EXPECT_EQ(failure.kind(), HTTP::Failure::Kind::tooLarge) << path;
    EXPECT_EQ(failure.pythonText(), "Response exceeds the size limit");
  }
}

TEST_F(HttpSendTest, OversizedBodyIsCancelledAtOnce) {
  constexpr std::size_t total = 256u << 20;
  std::atomic<std::size_t> sent{0};
  HttpTestServer server([&](const HttpRequest&, HttpExchange& exchange) {
    exchange.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(total) + "\r\n\r\n");
    const std::string piece(1 << 16, 'z');
    while (sent < total && exchange.send(piece)) sent += piece.size();
  });
  const HTTP::Failure failure = failureOf([&] { get(server.root() + "/huge", false, 5, 1000); });
  EXPECT_EQ(failure.kind(), HTTP::Failure::Kind::tooLarge);
  EXPECT_LT(sent.load(), total / 4);
}

TEST_F(HttpSendTest, FollowsRedirectsWhenAllowed) {
  HttpTestServer server([](const HttpRequest& request, HttpExchange& exchange) {
    const std::string& t = request.target;
    if (t.rfind("/status/", 0) == 0) {
      exchange.reply(std::stoi(t.substr(8, 3)), "redirect body", {{"Location", "/target"}});
    } else if (t == "/absolute") {
      exchange.reply(302, "", {{"Location", "http://" + request.header("host").value_or("") + "/target"}});
    } else if (t == "/relative/a") {
      exchange.reply(301, "", {{"Location", "../target"}});
    } else if (t == "/twice") {
      exchange.reply(307, "", {{"Location", "/status/302"}});
    } else if (t == "/target") {
      exchange.reply(200, "arrived " + request.method + " [" + request.body + "]");
    }
  });
  struct Case {
    std::string path;
    std::string method;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"/status/302", "GET", "arrived GET []"},
      {"/absolute", "GET", "arrived GET []"},
      {"/relative/a", "GET", "arrived GET []"},
      {"/status/301", "POST", "arrived GET []"},
      {"/status/302", "POST", "arrived GET []"},
      {"/status/303", "POST", "arrived GET []"},
      {"/status/303", "DELETE", "arrived GET []"},
      {"/status/307", "POST", "arrived POST [form]"},
      {"/status/308", "PUT", "arrived PUT [form]"},
      {"/status/301", "PUT", "arrived PUT [form]"},
      {"/twice", "POST", "arrived GET []"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + " " + c.path);
    const HTTP::Response response =
        HTTP::send(server.root() + c.path, c.method, {},
                   c.method == "GET" ? std::nullopt : std::optional<std::string>("form"), 5, kLimit, true);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, c.expected);
  }
}

TEST_F(HttpSendTest, EndlessRedirectsFail) {
  HttpTestServer server([](const HttpRequest&, HttpExchange& exchange) {
    exchange.reply(302, "", {{"Location", "/again"}});
  });
  const HTTP::Failure failure = failureOf([&] { get(server.root() + "/again", true); });
  EXPECT_EQ(failure.kind(), HTTP::Failure::Kind::transport);
  EXPECT_EQ(failure.pythonText(), "<urlopen error too many HTTP redirects>");
  EXPECT_EQ(server.requests().size(), 17u);
}

TEST_F(HttpSendTest, CallerHeadersNeverFollowARedirectToAnotherOrigin) {
  // "/...?to=X" redirects to X; anything else is a landing page.
  const auto handler = [](const HttpRequest& request, HttpExchange& exchange) {
    if (const auto to = request.target.find("?to="); to != std::string::npos) {
      exchange.reply(302, "", {{"Location", request.target.substr(to + 4)}});
    } else {
      exchange.reply(200, "landed");
    }
  };
  HttpTestServer origin(handler);
  HttpTestServer elsewhere(handler);
  const std::string originPort = std::to_string(origin.port());
  struct Case {
    std::string name;
    std::string to;
    bool headersArrive;
  };
  const std::vector<Case> cases = {
      {"same origin", origin.root() + "/landing-1", true},
      {"same origin by another path", "/landing-2", true},
      {"another host name", "http://localhost:" + originPort + "/landing-3", false},
      {"another port", elsewhere.root() + "/landing-4", false},
      {"away and back", elsewhere.root() + "/hop?to=" + origin.root() + "/landing-5", false},
  };
  const HTTP::Headers headers{{"Authorization", "Bearer secret"}, {"X-Api-Key", "key"}, {"X-Client-Trace", "t1"}};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const HTTP::Response response =
        HTTP::send(origin.root() + "/start?to=" + c.to, "GET", headers, std::nullopt, 5, kLimit, true);
    EXPECT_EQ(response.body, "landed");

    std::vector<HttpRequest> seen = origin.requests();
    for (const HttpRequest& request : elsewhere.requests()) seen.push_back(request);
    const std::string landing = "/landing-" + std::to_string(i + 1);
    const auto landed = std::find_if(seen.begin(), seen.end(), [&](const HttpRequest& r) { return r.target == landing; });
    ASSERT_NE(landed, seen.end());
    for (const char* name : {"authorization", "x-api-key", "x-client-trace"}) {
      EXPECT_EQ(landed->header(name).has_value(), c.headersArrive) << name;
    }
    const auto hop = std::find_if(seen.begin(), seen.end(), [](const HttpRequest& r) { return r.target.rfind("/hop", 0) == 0; });
    if (hop != seen.end()) {
      EXPECT_FALSE(hop->header("authorization").has_value());
    }
  }
  // The first request always carries them.
  EXPECT_EQ(origin.requests().at(0).header("authorization"), "Bearer secret");
}

TEST_F(HttpSendTest, TimeOutCountsInactivityOnly) {
  HttpTestServer server([](const HttpRequest& request, HttpExchange& exchange) {
    if (request.target == "/silent") {
      exchange.pause(20s);
    } else if (request.target == "/stalls") {
      exchange.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf");
      exchange.pause(20s);
    } else if (request.target == "/trickle") {
      // Slower in total than the time-out, but never idle for that long.
      exchange.send(kChunkedHead);
      for (int i = 0; i < 10; ++i) {
        exchange.pause(200ms);
        exchange.send(chunk("ab"));
      }
      exchange.send("0\r\n\r\n");
    }
  });
  for (const std::string path : {"/silent", "/stalls"}) {
    SCOPED_TRACE(path);
    const HTTP::Failure failure = failureOf([&] { get(server.root() + path, false, 0.8); });
    EXPECT_EQ(failure.kind(), HTTP::Failure::Kind::transport);
    EXPECT_TRUE(failure.timedOut());
    EXPECT_EQ(failure.pythonText(), "timed out");
  }
  EXPECT_EQ(get(server.root() + "/trickle", false, 0.8).body, "abababababababababab");
}

// A server that sends a byte now and then, or takes its time over each
// redirect, holds a request no longer than its deadline.
TEST_F(HttpSendTest, DeadlineEndsAnAnswerThatNeverFinishes) {
  HttpTestServer server([](const HttpRequest& request, HttpExchange& exchange) {
    if (request.target == "/drip") {
      // Ten seconds of bytes, far past the deadline, without a pause as long as the time-out.
      exchange.send(kChunkedHead);
      for (int i = 0; i < 50 && exchange.send(chunk("a")); ++i) exchange.pause(200ms);
      exchange.send("0\r\n\r\n");
    } else if (request.target == "/slow-redirect") {
      exchange.pause(1s);
      exchange.reply(302, "", {{"Location", "/slow-answer"}});
    } else if (request.target == "/slow-answer") {
      exchange.pause(1s);
      exchange.reply(200, "late");
    } else {
      exchange.reply(200, "quick");
    }
  });
  const auto send = [&](const std::string& path) {
    return HTTP::send(server.root() + path, "GET", {}, std::nullopt, 5, kLimit, true, true, 1.5);
  };
  for (const std::string path : {"/drip", "/slow-redirect"}) {
    SCOPED_TRACE(path);
    const HTTP::Failure failure = failureOf([&] { send(path); });
    EXPECT_EQ(failure.kind(), HTTP::Failure::Kind::transport);
    EXPECT_TRUE(failure.timedOut());
    EXPECT_EQ(failure.pythonText(), "timed out");
  }
  EXPECT_EQ(send("/quick").body, "quick");
  EXPECT_EQ(HTTP::send(server.root() + "/slow-redirect", "GET", {}, std::nullopt, 5, kLimit, true, true, 4).body,
            "late");
}

TEST_F(HttpSendTest, BrokenExchangesAreTransportFailures) {
  HttpTestServer server([](const HttpRequest& request, HttpExchange& exchange) {
    if (request.target == "/cut-body") exchange.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly forty bytes of the hundred promised");
    if (request.target == "/cut-chunk") exchange.send(std::string(kChunkedHead) + "10\r\nfirst");
    if (request.target == "/garbled") exchange.send("this is not HTTP at all\r\n\r\n");
    // "/nothing" closes the connection without a word.
  });
  int closedPort;
  {
    HttpTestServer closed([](const HttpRequest&, HttpExchange&) {});
    closedPort = closed.port();
  }
  const std::vector<std::string> urls = {
      server.root() + "/cut-body",
      server.root() + "/cut-chunk",
      server.root() + "/garbled",
      server.root() + "/nothing",
      "http://127.0.0.1:" + std::to_string(closedPort) + "/refused",
  };
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    const HTTP::Failure failure = failureOf([&] { get(url); });
    EXPECT_EQ(failure.kind(), HTTP::Failure::Kind::transport);
    EXPECT_FALSE(failure.timedOut());
    EXPECT_FALSE(failure.message().empty());
    EXPECT_EQ(failure.pythonText(), "<urlopen error " + failure.message() + ">");
  }
}

TEST_F(HttpSendTest, UnusableUrlIsAnUnknownUrlType) {
  for (const std::string url : {"not a url", "", "http://", "ftp://127.0.0.1/file", "file:///etc/passwd",
                                "gopher://127.0.0.1/", "http://host name/"}) {
    SCOPED_TRACE(url);
    const HTTP::Failure failure = failureOf([&] { get(url); });
    EXPECT_EQ(failure.kind(), HTTP::Failure::Kind::transport);
    EXPECT_FALSE(failure.timedOut());
    EXPECT_EQ(failure.pythonText(), "<urlopen error unknown url type: " + url + ">");
  }
}

TEST_F(HttpSendTest, TestRootTakesRequestsThatAllowIt) {
  HttpTestServer server([](const HttpRequest& request, HttpExchange& exchange) { exchange.reply(200, request.target); });
  HttpTestServer direct([](const HttpRequest&, HttpExchange& exchange) { exchange.reply(200, "direct"); });
  test::ScopedVariable root("PENDREL_HTTP_ROOT", (server.root() + "/").c_str());

  EXPECT_EQ(get("https://api.example.com/api/models?x=1").body, "/api/models?x=1");
  EXPECT_EQ(get("https://api.example.com").body, "/");
  const HTTP::Response ignored =
      HTTP::send(direct.root() + "/usage", "GET", {}, std::nullopt, 5, kLimit, false, false);
  EXPECT_EQ(ignored.body, "direct");

  // The caller's URL, not the moved one, names an unusable address.
  test::ScopedVariable badRoot("PENDREL_HTTP_ROOT", "no root");
  const HTTP::Failure failure = failureOf([&] { get("https://api.example.com/x"); });
  EXPECT_EQ(failure.pythonText(), "<urlopen error unknown url type: https://api.example.com/x>");
}

// TLS with a certificate that no trusted authority signed must not get through.
TEST_F(HttpSendTest, UntrustedCertificateIsRefused) {
  const test::TempFolder folder;
  const std::filesystem::path dir = folder.path();
  const std::string key = (dir / "key.pem").string(), certificate = (dir / "cert.pem").string();
  ASSERT_EQ(test::runProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                              "-nodes", "-subj", "/CN=localhost", "-days", "1", "-keyout", key, "-out", certificate})
                .status,
            0);
  {
    test::BackgroundProgram tls({"openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", certificate, "-key", key,
                                 "-www"});
    std::optional<std::string> line;
    while ((line = tls.readLine(10s)) && line->rfind("ACCEPT ", 0) != 0) {
    }
    ASSERT_TRUE(line.has_value()) << "openssl s_server did not start";
    const std::string port = line->substr(line->rfind(':') + 1);
    const HTTP::Failure failure = failureOf([&] { get("https://localhost:" + port + "/"); });
    EXPECT_EQ(failure.kind(), HTTP::Failure::Kind::transport);
    EXPECT_FALSE(failure.timedOut());
    EXPECT_NE(failure.message().find("certificate"), std::string::npos) << failure.message();
  }
}

}  // namespace
}  // namespace pendrel
