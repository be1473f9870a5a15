// Prices: rate texts, tiers, the refresh against a local server, its failures and its staleness rule.
#include "core/services/prices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "core/engine/external/catalog.h"
#include "core/engine/ledger/entry.h"
#include "tests/core/services/service_fixture.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kNow = 1767225600;

TEST(PricesRate, CanonicalDecimalTextsFromZeroToAHundred) {
  struct Case {
    JSON value;
    std::optional<std::string> rate;
  };
  const Case cases[] = {
      {JSON(3e-06), "0.000003"},
      {JSON("0.0000001"), "1E-7"},
      {JSON("0.0000030"), "0.0000030"},
      {JSON(100), "100"},
      {JSON(100.0), "100.0"},
      {JSON("1e2"), "1E+2"},
      {JSON(0), "0"},
      {JSON("0"), "0"},
      {JSON(" 0.5 "), "0.5"},
      {JSON(0.1), "0.1"},
      {JSON(100.5), std::nullopt},
      {JSON("100.0000001"), std::nullopt},
      {JSON(-1), std::nullopt},
      {JSON("-1"), std::nullopt},
      {JSON("-0.000001"), std::nullopt},
      {JSON("abc"), std::nullopt},
      {JSON(""), std::nullopt},
      {JSON("NaN"), std::nullopt},
      {JSON(std::numeric_limits<double>::infinity()), std::nullopt},
      {JSON(nullptr), std::nullopt},
      {JSON(true), std::nullopt},
      {JSON::array({"1"}), std::nullopt},
      {JSON::object({{"prompt", "1"}}), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Prices::rate(c.value), c.rate) << c.value.pythonText(std::nullopt);
}

TEST(PricesTiers, FilteredFilledAndStablySorted) {
  const Prices::RateList base = {"0.000002", "0.0000002", "0.0000025", "0.000009", "0.00001", "0.01"};
  const JSON overrides = JSON::parse(R"([
    {"min_prompt_tokens": 500000, "prompt": "0.000005"},
    {"min_prompt_tokens": 200000.0, "prompt": "1"},
    {"min_prompt_tokens": 0, "prompt": "1"},
    {"min_prompt_tokens": -5, "prompt": "1"},
    {"min_prompt_tokens": "200000", "prompt": "1"},
    {"min_prompt_tokens": 200000, "completion": "0.000015"},
    {"min_prompt_tokens": 100000, "note": "no rates"},
    {"min_prompt_tokens": 200000, "prompt": "0.000004", "input_cache_write_1h": "0.00002"},
    "not an object"
  ])");
  EXPECT_EQ(Prices::tiers(overrides, base, PyDecimal(2)).pythonText(std::nullopt),
            R"([{"min_prompt_tokens": 200000, "rates": {"input": "0.000002", "cached": "0.0000002", )"
            R"("cache_write": "0.0000025", "cache_write_1h": "0.000009", "output": "0.000015", "web_search": "0.01"}}, )"
            R"({"min_prompt_tokens": 200000, "rates": {"input": "0.000004", "cached": "0.0000002", )"
            R"("cache_write": "0.0000025", "cache_write_1h": "0.00002", "output": "0.00001", "web_search": "0.01"}}, )"
            R"({"min_prompt_tokens": 500000, "rates": {"input": "0.000005", "cached": "0.0000002", )"
            R"("cache_write": "0.0000025", "cache_write_1h": "0.000010", "output": "0.00001", "web_search": "0.01"}}])");
  // Without a multiplier the base's one-hour price fills the gap.
  const JSON plain = Prices::tiers(JSON::parse(R"([{"min_prompt_tokens": 9, "prompt": "0.000005"}])"), base, std::nullopt);
  EXPECT_EQ(plain.pythonText(std::nullopt),
            R"([{"min_prompt_tokens": 9, "rates": {"input": "0.000005", "cached": "0.0000002", )"
            R"("cache_write": "0.0000025", "cache_write_1h": "0.000009", "output": "0.00001", "web_search": "0.01"}}])");
  EXPECT_EQ(Prices::tiers(JSON::object(), base, PyDecimal(2)).pythonText(std::nullopt), "[]");
  EXPECT_EQ(Prices::tiers(nullptr, base, PyDecimal(2)).pythonText(std::nullopt), "[]");
}

class PricesTest : public test::ServiceTest {
 protected:
  static constexpr const char* models = R"({"data": [
    {"id": "anthropic/claude-sonnet-4.5", "canonical_slug": "anthropic/claude-4.5-sonnet-20250929", "name": "Sonnet",
     "context_length": 200000,
     "pricing": {"prompt": "0.000003", "completion": "0.000015", "input_cache_read": "0.0000003",
                 "input_cache_write": "0.00000375", "web_search": "0.01",
                 "overrides": [{"min_prompt_tokens": 200000, "prompt": "0.000006", "completion": "0.0000225"}]}},
    {"id": "anthropic/claude-opus-4.1", "canonical_slug": 7,
     "pricing": {"prompt": 1.5e-05, "completion": 7.5e-05, "input_cache_write_1h": "0.00003"}},
    {"id": "openai/gpt-5:free", "canonical_slug": "openai/gpt-5-caf\u00e9",
     "pricing": {"prompt": "0", "completion": "0", "request": "0"}},
    {"id": "openai/gpt-4o", "pricing": {"prompt": "0.0000025", "completion": "-1"}},
    {"id": "Vendor/Model", "pricing": {"prompt": "1", "completion": "1"}},
    {"id": "no-slash", "pricing": {"prompt": "1", "completion": "1"}},
    {"id": "a:b/c", "pricing": {"prompt": "1", "completion": "1"}},
    {"id": "meta/llama", "pricing": "free"},
    {"id": 12, "pricing": {"prompt": "1", "completion": "1"}},
    "meta/llama",
    {"id": "openai/gpt-5:free", "pricing": {"prompt": "0.0000010", "completion": "0.000008"}}
  ]})";
  static constexpr const char* storedModels =
      R"({"fetched_at": 1767225600, "models": {"anthropic/claude-sonnet-4.5": {"rates": {"input": "0.000003", )"
      R"("cached": "3E-7", "cache_write": "0.00000375", "cache_write_1h": "0.000006", "output": "0.000015", )"
      R"("web_search": "0.01"}, "canonical": "anthropic/claude-4.5-sonnet-20250929", "tiers": [{"min_prompt_tokens": )"
      R"(200000, "rates": {"input": "0.000006", "cached": "3E-7", "cache_write": "0.00000375", "cache_write_1h": )"
      R"("0.000012", "output": "0.0000225", "web_search": "0.01"}}]}, "anthropic/claude-opus-4.1": {"rates": )"
      R"({"input": "0.000015", "cached": null, "cache_write": null, "cache_write_1h": "0.00003", "output": )"
      R"("0.000075", "web_search": null}, "canonical": null, "tiers": []}, "openai/gpt-5:free": {"rates": )"
      R"({"input": "0.0000010", "cached": null, "cache_write": null, "cache_write_1h": null, "output": "0.000008", )"
      R"("web_search": null}, "canonical": null, "tiers": []}}})";

  JSON refresh(bool ifStale = false, std::int64_t now = kNow) { return Prices::refresh(db, ifStale, now); }
  std::string refusal(bool ifStale = false, std::int64_t now = kNow) {
    return test::errorMessage([&] { refresh(ifStale, now); });
  }
};

TEST_F(PricesTest, StoresTheCatalogueByteForByte) {
  answer(200, models);
  EXPECT_EQ(refresh().pythonText(std::nullopt), R"({"models": 3, "fetched_at": 1767225600, "refreshed": true})");
  EXPECT_EQ(stored("openrouter_catalog"), storedModels);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/api/v1/models");
  EXPECT_EQ(requests[0].header("accept"), "application/json");
  EXPECT_EQ(requests[0].header("authorization"), std::nullopt);
}

TEST_F(PricesTest, NonASCIIIsEscapedInTheStoredText) {
  answer(200, R"({"data": [{"id": "openai/gpt-5", "canonical_slug": "openai/caf\u00e9", )"
              R"("pricing": {"prompt": "1", "completion": "2"}}]})");
  refresh();
  EXPECT_NE(stored("openrouter_catalog").find(R"("canonical": "openai/caf\u00e9")"), std::string::npos);
}

// The catalogue this writes is the one the pricing of agent usage reads.
TEST_F(PricesTest, TheCatalogueReaderPricesFromIt) {
  answer(200, models);
  refresh();
  const Catalog catalog(db);
  EXPECT_EQ(catalog.fetchedAt(), JSON(kNow));
  Entry entry;
  entry.kind = "agent";
  entry.at = 1767225600000;
  entry.provider = "claude";
  entry.model = "claude-sonnet-4-5";
  entry.input = 1000;
  entry.output = 100;
  entry.cacheWrite = 10;
  entry.cacheWrite1h = 10;
  const std::optional<PyDecimal> cost = catalog.quote(entry);
  ASSERT_TRUE(cost);
  // 1000 × 0.000003 + 100 × 0.000015 + 10 × 0.000006 (the doubled one-hour write).
  EXPECT_EQ(*cost, *PyDecimal::fromText("0.00456"));
}

TEST_F(PricesTest, RedirectsAreFollowed) {
  serve([](const test::HttpRequest& request, test::HttpExchange& exchange) {
    if (request.target == "/api/v1/models") {
      exchange.reply(302, "", {{"Location", "/moved"}});
    } else {
      exchange.reply(200, R"({"data": [{"id": "x/y", "pricing": {"prompt": 1, "completion": 2}}]})");
    }
  });
  EXPECT_EQ(refresh()["models"], JSON(1));
}

// Each failure leaves the stored catalogue exactly as it was.
TEST_F(PricesTest, FailuresNameTheirDetailAndKeepTheCatalogue) {
  const std::string before = R"({"fetched_at": 5, "models": {"x/y": {"rates": {}}}})";
  Store::setSetting(db, "openrouter_catalog", before);
  struct Case {
    int status;
    std::string body;
    std::string detail;
  };
  const Case cases[] = {
      {404, "{}", "HTTP Error 404: Not Found"},
      {500, "{}", "HTTP Error 500: Internal Server Error"},
      {401, "{}", "HTTP Error 401: Unauthorized"},
      {403, "{}", "HTTP Error 403: Forbidden"},
      {200, "<html>", "Invalid JSON: Expecting value at offset 0"},
      {200, "", "Invalid JSON: Expecting value at offset 0"},
      {200, "[]", "list indices must be integers or slices, not str"},
      {200, R"("data")", "'str' object is not subscriptable"},
      {200, "3", "'int' object is not subscriptable"},
      {200, "2.5", "'float' object is not subscriptable"},
      {200, "true", "'bool' object is not subscriptable"},
      {200, "null", "'NoneType' object is not subscriptable"},
      {200, R"({"models": []})", "'data'"},
      {200, R"({"data": {}})", "Invalid catalog"},
      {200, R"({"data": null})", "Invalid catalog"},
      {200, R"({"data": []})", "No token rates found"},
      {200, R"({"data": [{"id": "x/y", "pricing": {"prompt": "1"}}, {"id": "X/y", "pricing": {"prompt": "1", "completion": "1"}}]})",
       "No token rates found"},
      {200, std::string(Prices::limit + 1, ' '), "Catalog exceeds the size limit"},
  };
  for (const Case& c : cases) {
    answer(c.status, c.body);
    EXPECT_EQ(refusal(), "Could not refresh OpenRouter prices: " + c.detail) << c.detail;
    EXPECT_EQ(stored("openrouter_catalog"), before) << c.detail;
  }
}

TEST_F(PricesTest, ABodyOfExactlyTheLimitIsAccepted) {
  std::string body = R"({"data": [{"id": "x/y", "pricing": {"prompt": 1, "completion": 2}}]})";
  body.resize(Prices::limit, ' ');
  answer(200, body);
  EXPECT_EQ(refresh()["refreshed"], JSON(true));
}

TEST_F(PricesTest, TransportFailures) {
  serve([](const test::HttpRequest&, test::HttpExchange& exchange) {
    exchange.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n{\"data\": ");
  });
  EXPECT_TRUE(refusal().starts_with("Could not refresh OpenRouter prices: <urlopen error ")) << refusal();
  serve([](const test::HttpRequest&, test::HttpExchange& exchange) {
    exchange.pause(20s);
    exchange.reply(200, "{}");
  });
  EXPECT_EQ(refusal(), "Could not refresh OpenRouter prices: timed out");
  EXPECT_EQ(stored("openrouter_catalog"), "absent");
}

TEST_F(PricesTest, StaleOnlyFromADayOn) {
  answer(200, R"({"data": [{"id": "x/y", "pricing": {"prompt": 1, "completion": 2}}]})");
  const std::string fresh = R"({"fetched_at": 1767139201, "models": {"a/b": {}, "c/d": {}}})";
  Store::setSetting(db, "openrouter_catalog", fresh);
  EXPECT_EQ(refresh(true).pythonText(std::nullopt), R"({"models": 2, "fetched_at": 1767139201, "refreshed": false})");
  EXPECT_EQ(stored("openrouter_catalog"), fresh);
  EXPECT_TRUE(server.requests().empty());

  // 86400 seconds old, a moment in the future, and no catalogue at all are stale.
  for (const std::int64_t fetchedAt : {kNow - 86400, kNow + 1}) {
    Store::setSetting(db, "openrouter_catalog", R"({"fetched_at": )" + std::to_string(fetchedAt) + "}");
    EXPECT_EQ(refresh(true)["refreshed"], JSON(true)) << fetchedAt;
  }
  db.execute("DELETE FROM settings WHERE key = 'openrouter_catalog'");
  EXPECT_EQ(refresh(true)["refreshed"], JSON(true));
  EXPECT_EQ(server.requests().size(), 3u);

  // Without a catalogue the age is counted from 0; the stored value is returned as stored.
  db.execute("DELETE FROM settings WHERE key = 'openrouter_catalog'");
  EXPECT_EQ(refresh(true, 86399).pythonText(std::nullopt), R"({"models": 0, "fetched_at": null, "refreshed": false})");
  Store::setSetting(db, "openrouter_catalog", R"({"fetched_at": 100.0, "models": []})");
  EXPECT_EQ(refresh(true, 200).pythonText(std::nullopt), R"({"models": 0, "fetched_at": 100.0, "refreshed": false})");
  Store::setSetting(db, "openrouter_catalog", R"({"fetched_at": -9223372036854775807})");
  EXPECT_EQ(refresh(true, std::numeric_limits<std::int64_t>::max())["refreshed"], JSON(true));

  // A stored text that is not JSON fails with the parser's own message.
  Store::setSetting(db, "openrouter_catalog", "{");
  EXPECT_EQ(refusal(true), "Invalid JSON: Expecting property name at offset 1");
}

TEST_F(PricesTest, ModelIdPattern) {
  const std::pair<std::string, bool> cases[] = {
      {"a/b", true},      {"openai/gpt-5:free", true}, {"a./b", true},   {"9/9", true},     {"a_b-c.d/e_f-g.h:i", true},
      {"a:b/c", false},   {"A/b", false},              {"a/B", false},   {"a", false},      {"a/b/c", false},
      {"-a/b", false},    {"a/-b", false},             {"a/:b", false},  {"a/b\n", false},  {"a/b ", false},
      {"", false},        {"/b", false},               {"a/", false},    {"a/b~", false},   {"\xC3\xA9/b", false},
  };
  JSON::Array data;
  for (const auto& [id, kept] : cases) {
    data.push_back(JSON::object({{"id", id}, {"pricing", JSON::object({{"prompt", 1}, {"completion", 1}})}}));
  }
  answer(200, JSON::object({{"data", JSON(std::move(data))}}).pythonText(std::nullopt));
  refresh();
  const JSON models = JSON::parse(stored("openrouter_catalog"))["models"];
  for (const auto& [id, kept] : cases) {
    const bool found = std::any_of(models.pairs()->begin(), models.pairs()->end(),
                                   [&](const JSON::Pair& pair) { return pair.first == id; });
    EXPECT_EQ(found, kept) << id;
  }
}

}  // namespace
}  // namespace pendrel
