// ProviderUsageAPI's own HTTP getter against a local server given through the host table, and where the credential goes.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>

#include "core/engine/base/error.h"
#include "tests/core/services/provider_usage_fake.h"
#include "tests/support/http_server.h"
#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;
using test::HttpExchange;
using test::HttpRequest;
using test::HttpTestServer;

const std::string kCredential = "Cr3dential.Secret-value_9";
const std::string kFalUsagePath = "/v1/models/usage";
const std::size_t kLimit = 8388608;

// A JSON text padded with spaces to exactly `size` bytes.
std::string padded(const std::string& json, std::size_t size) { return json + std::string(size - json.size(), ' '); }

class ProviderUsageHTTP : public ::testing::Test {
 protected:
  // What the provider's server answers on a request.
  using Answer = std::function<void(const HttpRequest&, HttpExchange&)>;

  // The fal usage listing gets `usage`, the key listing an empty last page.
  void answerUsage(Answer usage) {
    std::lock_guard lock(mutex_);
    usage_ = std::move(usage);
  }

  ProviderUsageAPI api(AIProvider provider = AIProvider::fal, const std::string& credential = kCredential) {
    ProviderUsageAPI::Hosts hosts;
    hosts.fill(provider_.root());
    return ProviderUsageAPI(provider, credential, test::kFetchNow, ProviderUsageAPI::httpGet, hosts);
  }

  // The fetch's cache as stored text, or its refusal.
  std::string fetched() {
    try {
      return ProviderUsage::storedText(api().fetch({}));
    } catch (const EngineError& error) {
      return error.message();
    }
  }

  std::mutex mutex_;
  Answer usage_;
  HttpTestServer provider_{[this](const HttpRequest& request, HttpExchange& exchange) {
    Answer usage;
    {
      std::lock_guard lock(mutex_);
      usage = usage_;
    }
    if (request.target.starts_with(kFalUsagePath) && usage) return usage(request, exchange);
    exchange.reply(200, R"({"keys": [], "next_cursor": null, "has_more": false})");
  }};
  // The test root points at a server of its own, which must never be asked.
  HttpTestServer testRoot_{[](const HttpRequest&, HttpExchange& exchange) { exchange.reply(200, "{}"); }};
  test::ScopedVariable root_{"PENDREL_HTTP_ROOT", testRoot_.root()};
};

TEST_F(ProviderUsageHTTP, AWholeFetchThroughTheOwnGetter) {
  const std::string usage = R"({"time_series": [{"bucket": "2026-02-01T00:00:00Z", "results": [{"currency": "USD",
      "cost_total": 0.10, "unit": "images", "quantity": 1e0, "endpoint_id": "fal-ai/flux"}]}],
      "next_cursor": null, "has_more": false})";
  // An answer of exactly the size limit is still read.
  answerUsage([&](const HttpRequest&, HttpExchange& exchange) { exchange.reply(200, padded(usage, kLimit)); });
  EXPECT_EQ(fetched(),
            R"({"start":"2026-01-30","end":"2026-03-01","fetchedAt":1772325000.0,"records":[{"day":"2026-02-01",)"
            R"("model":"fal-ai/flux","metrics":{"spend":{"USD":0.10},"quantities":{"images":1},)"
            R"("hasUnpricedUsage":false}}],"keys":[]})");
  const std::vector<HttpRequest> requests = provider_.requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const HttpRequest& request : requests) {
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.header("authorization"), "Key " + kCredential);
    EXPECT_EQ(request.header("accept"), "application/json");
    // The credential travels in that one header and nowhere else.
    EXPECT_EQ(request.target.find(kCredential), std::string::npos);
    for (const auto& [name, value] : request.headers) {
      if (name != "authorization") {
        EXPECT_EQ(value.find(kCredential), std::string::npos) << name;
      }
    }
  }
  EXPECT_TRUE(testRoot_.requests().empty());
}

// Every failure class the server can cause, with its message.
struct ServerCase {
  const char* label;
  std::function<void(const HttpRequest&, HttpExchange&)> answer;
  std::string expected;
};

std::vector<ServerCase> serverCases(const std::string& root) {
  return {
      {"401", [](auto&, HttpExchange& e) { e.reply(401, R"({"error": "bad key"})"); },
       "fal denied access. Check the key and its usage permissions (HTTP 401)."},
      {"403", [](auto&, HttpExchange& e) { e.reply(403, "{}"); },
       "fal denied access. Check the key and its usage permissions (HTTP 403)."},
      {"429", [](auto&, HttpExchange& e) { e.reply(429, "{}", {{"Retry-After", "1"}}); },
       "fal usage request failed (HTTP 429)."},
      {"302", [root](auto&, HttpExchange& e) { e.reply(302, "", {{"Location", root + "/v1/keys?limit=100"}}); },
       "fal usage request failed (HTTP 302)."},
      {"closed without an answer", [](auto&, HttpExchange&) {}, "Could not reach fal to refresh usage."},
      {"8 MiB and one byte", [](auto&, HttpExchange& e) { e.reply(200, padded("{}", kLimit + 1)); },
       "fal returned too much data in one page."},
      {"not JSON", [](auto&, HttpExchange& e) { e.reply(200, "<html>" + kCredential + "</html>"); },
       "fal returned an unreadable usage response."},
      {"JSON of another shape", [](auto&, HttpExchange& e) { e.reply(200, R"({"time_series": 1})"); },
       "fal returned an unreadable usage response."},
      {"a broken cursor", [](auto&, HttpExchange& e) { e.reply(200, R"({"time_series": [], "next_cursor": ""})"); },
       "fal usage pagination did not complete. The last successful sync is still available."},
  };
}

TEST_F(ProviderUsageHTTP, ServerFailuresGiveTheirMessagesAndNeverTheCredentialOrAddress) {
  for (const ServerCase& c : serverCases(provider_.root())) {
    const std::size_t before = provider_.requests().size();
    answerUsage(c.answer);
    const std::string message = fetched();
    EXPECT_EQ(message, c.expected) << c.label;
    EXPECT_EQ(message.find(kCredential), std::string::npos) << c.label;
    EXPECT_EQ(message.find("127.0.0.1"), std::string::npos) << c.label;
    EXPECT_EQ(message.find(kFalUsagePath), std::string::npos) << c.label;
    // One request, not followed, not retried, and no key listing after a failed usage listing.
    EXPECT_EQ(provider_.requests().size(), before + 1) << c.label;
  }
  EXPECT_TRUE(testRoot_.requests().empty());
}

TEST_F(ProviderUsageHTTP, ASilentServerTimesOut) {
  answerUsage([](const HttpRequest&, HttpExchange& exchange) { exchange.pause(30s); });
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(fetched(), "Could not reach fal to refresh usage.");
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_GE(waited, 9s);
  EXPECT_LT(waited, 25s);
}

TEST_F(ProviderUsageHTTP, NothingReachesTheErrorStream) {
  answerUsage([](const HttpRequest&, HttpExchange& exchange) { exchange.reply(401, "{}"); });
  ::testing::internal::CaptureStderr();
  fetched();
  const std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(written.find(kCredential), std::string::npos);
  EXPECT_EQ(written.find("Authorization"), std::string::npos);
}

TEST_F(ProviderUsageHTTP, ARefusedCredentialIsNotRepeated) {
  const std::string bad = kCredential + " with spaces";
  try {
    api(AIProvider::openrouter, bad);
    FAIL() << "accepted";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.message(), "Enter a valid OpenRouter credential.");
  }
  EXPECT_TRUE(provider_.requests().empty());
}

}  // namespace
}  // namespace pendrel
