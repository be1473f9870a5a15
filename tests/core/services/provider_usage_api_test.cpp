// ProviderUsageAPI: credential checks and headers, the UTC window, request failures as messages, and the field readers.
#include <gtest/gtest.h>

#include "core/engine/base/error.h"
#include "core/services/openrouter_activity.h"
#include "tests/core/services/provider_usage_fake.h"

namespace pendrel {
namespace {

using test::FakeProvider;
using test::kFetchNow;

// The Authorization header the credential gives, or the refusal.
std::string authorization(AIProvider provider, const std::string& credential) {
  try {
    FakeProvider fake{{{"/x", "{}"}}};
    ProviderUsageAPI(provider, credential, kFetchNow, fake.getter()).read("https://host/x", {});
    return fake.headers->at("Authorization") + " / " + fake.headers->at("Accept");
  } catch (const EngineError& error) {
    return error.message();
  }
}

TEST(ProviderUsageAPI, CredentialsAndHeaders) {
  const std::string allowed512 = "A9._~+/=:-" + std::string(502, 'z');
  struct Case {
    AIProvider provider;
    std::string credential;
    std::string expected;
  } cases[] = {
      {AIProvider::openrouter, "  sk-or-v1-abc \n", "Bearer sk-or-v1-abc / application/json"},
      {AIProvider::replicate, "r8_Abc", "Bearer r8_Abc / application/json"},
      {AIProvider::ollama, "\u3000token\u00a0", "Bearer token / application/json"},
      {AIProvider::fal, "id:secret", "Key id:secret / application/json"},
      {AIProvider::fal, "no-colon.needed+/=~", "Key no-colon.needed+/=~ / application/json"},
      {AIProvider::openrouter, allowed512, "Bearer " + allowed512 + " / application/json"},
      {AIProvider::openrouter, allowed512 + "z", "Enter a valid OpenRouter credential."},
      {AIProvider::openrouter, "sk or", "Enter a valid OpenRouter credential."},
      {AIProvider::openrouter, "   ", "Enter a valid OpenRouter credential."},
      {AIProvider::replicate, "tok\r\nX-Other: 1", "Enter a valid Replicate credential."},
      {AIProvider::ollama, "tøken", "Enter a valid Ollama Cloud credential."},
      {AIProvider::fal, "key;", "Enter a valid fal credential."},
      {AIProvider::higgsfield, " key_ID-1:Secret-9_ ", "Key key_ID-1:Secret-9_ / application/json"},
      {AIProvider::higgsfield, "keysecret", "Enter a valid Higgsfield credential."},
      {AIProvider::higgsfield, "key.id:secret", "Enter a valid Higgsfield credential."},
      {AIProvider::higgsfield, "key:sec+ret", "Enter a valid Higgsfield credential."},
      {AIProvider::higgsfield, "key:secret:more", "Enter a valid Higgsfield credential."},
      {AIProvider::higgsfield, ":secret", "Enter a valid Higgsfield credential."},
      {AIProvider::higgsfield, "key:", "Enter a valid Higgsfield credential."},
  };
  for (const Case& c : cases) EXPECT_EQ(authorization(c.provider, c.credential), c.expected) << c.credential;
}

TEST(ProviderUsageAPI, WindowIsTheThirtyCompleteUTCDaysBeforeTheFetchDay) {
  struct Case {
    std::int64_t now;
    const char* start;
    const char* end;
  } cases[] = {
      {1772325000000, "2026-01-30", "2026-03-01"},  // 2026-03-01T00:30:00Z
      {1772323199000, "2026-01-29", "2026-02-28"},  // 2026-02-28T23:59:59Z
      {1772323199999, "2026-01-29", "2026-02-28"},
      {1772323200000, "2026-01-30", "2026-03-01"},
  };
  for (const Case& c : cases) {
    const ProviderUsageAPI api(AIProvider::fal, "k", c.now, FakeProvider{}.getter());
    EXPECT_EQ(api.start(), c.start) << c.now;
    EXPECT_EQ(api.end(), c.end) << c.now;
    EXPECT_EQ(api.fetchedAt(), static_cast<double>(c.now) / 1000.0);
  }
  EXPECT_EQ(ProviderUsageAPI(AIProvider::fal, "k", 1772325000000, FakeProvider{}.getter()).fetchedAt(), 1772325000.0);
}

TEST(ProviderUsageAPI, ReadBuildsTheURLFromItsItemsInOrder) {
  FakeProvider fake{{{"/v1/x", "{}"}, {"/v1/x?b=1+2&a=%3A%2F%3F%26&b=%C3%A9-._~", "{}"}}};
  const ProviderUsageAPI api(AIProvider::fal, "k", kFetchNow, fake.getter());
  api.read("https://host/v1/x", {});
  api.read("https://host/v1/x", {{"b", "1 2"}, {"a", ":/?&"}, {"b", "é-._~"}});
  EXPECT_EQ(*fake.requested,
            (std::vector<std::string>{"/v1/x", "/v1/x?b=1+2&a=%3A%2F%3F%26&b=%C3%A9-._~"}));
  EXPECT_EQ(api.daily(), (ProviderUsageAPI::QueryItems{{"start", "2026-01-30T00:00:00Z"},
                                                        {"end", "2026-03-01T00:00:00Z"},
                                                        {"timeframe", "day"},
                                                        {"bound_to_timeframe", "false"},
                                                        {"expand", "time_series"}}));
}

// The message read() gives when the getter throws what `fail` throws.
std::string failure(AIProvider provider, const std::function<void()>& fail) {
  const ProviderUsageAPI api(provider, "hf-id:secret", kFetchNow, [&](const std::string&, const HTTP::Headers&) {
    fail();
    return JSON();
  });
  try {
    api.read("https://host/path", {});
  } catch (const EngineError& error) {
    return error.message();
  }
  return "no failure";
}

TEST(ProviderUsageAPI, EveryGetterFailureBecomesTheProvidersMessage) {
  struct Case {
    AIProvider provider;
    std::function<void()> fail;
    std::string expected;
  } cases[] = {
      {AIProvider::openrouter, [] { throw HTTP::Failure::status(401, "bad key sk-or"); },
       "OpenRouter denied access. Check the key and its usage permissions (HTTP 401)."},
      {AIProvider::fal, [] { throw HTTP::Failure::status(403, ""); },
       "fal denied access. Check the key and its usage permissions (HTTP 403)."},
      {AIProvider::higgsfield, [] { throw HTTP::Failure::status(429, ""); },
       "Higgsfield usage request failed (HTTP 429)."},
      {AIProvider::replicate, [] { throw HTTP::Failure::status(302, ""); },
       "Replicate usage request failed (HTTP 302)."},
      {AIProvider::ollama, [] { throw HTTP::Failure::status(500, ""); },
       "Ollama Cloud usage request failed (HTTP 500)."},
      {AIProvider::ollama, [] { throw HTTP::Failure::transport("timed out", true); },
       "Could not reach Ollama Cloud to refresh usage."},
      {AIProvider::fal, [] { throw HTTP::Failure::transport("Could not resolve host", false); },
       "Could not reach fal to refresh usage."},
      {AIProvider::replicate, [] { throw HTTP::Failure::tooLarge(); },
       "Replicate returned too much data in one page."},
      {AIProvider::openrouter, [] { JSON::parse("<html>"); }, "OpenRouter returned an unreadable usage response."},
      {AIProvider::fal, [] { throw std::runtime_error("the getter's own"); },
       "fal returned an unreadable usage response."},
      {AIProvider::fal, [] { throw 42; }, "fal returned an unreadable usage response."},
  };
  for (const Case& c : cases) EXPECT_EQ(failure(c.provider, c.fail), c.expected);
}

// What a reader makes of a JSON text (exact decimals kept), or its refusal.
template <class Read>
std::string readWith(Read read, const std::string& json) {
  const ProviderUsageAPI api(AIProvider::fal, "k", kFetchNow, FakeProvider{}.getter());
  try {
    return read(api, JSON::parse(json, true));
  } catch (const EngineError& error) {
    return error.message();
  }
}

const char* const kUnreadable = "fal returned an unreadable usage response.";

TEST(ProviderUsageAPI, AmountIsAnExactBoundedDecimal) {
  const auto amount = [](const ProviderUsageAPI& api, const JSON& value) { return api.amount(value).plain(); };
  struct Case {
    std::string json;
    std::string expected;
  } cases[] = {
      {"12", "12"},
      {R"("12")", "12"},
      {"0.000125", "0.000125"},
      {R"("0.000125")", "0.000125"},
      {"1.10", "1.10"},
      {R"("1e3")", "1000"},
      {"1E+2", "100"},
      {"0", "0"},
      {"1000000000000000", "1000000000000000"},
      {"1e15", "1000000000000000"},
      {"999999999999999.9999999999999999999999999", "999999999999999.9999999999999999999999999"},
      {"1e-4096", "0." + std::string(4095, '0') + "1"},
      {"1000000000000001", kUnreadable},
      {"1000000000000000.1", kUnreadable},
      {"1e16", kUnreadable},
      {R"("1e-999999999")", kUnreadable},
      {"1e-999999999", kUnreadable},
      {"1e-4097", kUnreadable},
      {R"("-1")", kUnreadable},
      {"-1", kUnreadable},
      {"-0.5", kUnreadable},
      {R"("+1")", kUnreadable},
      {R"(" 1")", kUnreadable},
      {R"("1 ")", kUnreadable},
      {R"("1,5")", kUnreadable},
      {R"("1_000")", kUnreadable},
      {R"(".5")", kUnreadable},
      {R"("5.")", kUnreadable},
      {R"("NaN")", kUnreadable},
      {R"("Infinity")", kUnreadable},
      {R"("")", kUnreadable},
      {R"("١٢")", kUnreadable},
      {"true", kUnreadable},
      {"null", kUnreadable},
      {"[1]", kUnreadable},
      {R"({"v": 1})", kUnreadable},
      {"100000000000000000000", kUnreadable},
  };
  for (const Case& c : cases) EXPECT_EQ(readWith(amount, c.json), c.expected) << c.json;
}

TEST(ProviderUsageAPI, NamesAndDays) {
  const auto name = [](const ProviderUsageAPI& api, const JSON& value) { return api.name(value); };
  const auto day = [](const ProviderUsageAPI& api, const JSON& value) { return api.day(value); };
  // 512 user-perceived characters, each of two scalars.
  std::string accented;
  for (int i = 0; i < 512; ++i) accented += "e\u0301";
  const std::string quoted = "\"" + accented + "\"";
  struct Case {
    decltype(+name) read;
    std::string json;
    std::string expected;
  } cases[] = {
      {name, R"(" kept as it is ")", " kept as it is "},
      {name, "\"" + std::string(512, 'x') + "\"", std::string(512, 'x')},
      {name, "\"" + std::string(513, 'x') + "\"", kUnreadable},
      {name, quoted, accented},
      {name, "\"" + accented + "x\"", kUnreadable},
      {name, R"("")", kUnreadable},
      {name, "7", kUnreadable},
      {name, "null", kUnreadable},
      {day, R"("2026-02-03T10:00:00Z")", "2026-02-03"},
      {day, R"("2026-02-03")", "2026-02-03"},
      {day, R"("2026-02-29")", kUnreadable},
      {day, R"("2028-02-29 and more")", "2028-02-29"},
      {day, R"("2026-2-3")", kUnreadable},
      {day, R"("2026-02-3")", kUnreadable},
      {day, R"("26-02-03T00:00:00Z")", kUnreadable},
      {day, R"("2026/02/03")", kUnreadable},
      {day, R"("2026-13-01")", kUnreadable},
      {day, R"("0000-01-01")", kUnreadable},
      {day, "20260203", kUnreadable},
  };
  for (const Case& c : cases) EXPECT_EQ(readWith(c.read, c.json), c.expected) << c.json;
}

std::string keys(const std::vector<ProviderUsage::Key>& list) {
  std::string text;
  for (const ProviderUsage::Key& key : list) text += (text.empty() ? "" : " ") + key.id + "=" + key.name;
  return text;
}

ProviderUsage::Record under(std::optional<std::string> key) { return {"2026-02-01", std::move(key), "m", {}}; }

TEST(ProviderUsageAPI, MergeKeysKeepsTheListThenAddsUnlistedUsage) {
  EXPECT_EQ(keys(ProviderUsageAPI::mergeKeys({{"a", "A"}, {"b", "B"}, {"a", "A2"}},
                                             {under("c"), under("a"), under(std::nullopt), under("c")})),
            "a=A b=B c=c");
  EXPECT_EQ(keys(ProviderUsageAPI::mergeKeys({}, {under("z"), under("m"), under("Z")})), "Z=Z m=m z=z");
  EXPECT_EQ(keys(ProviderUsageAPI::mergeKeys({{"b", "B"}, {"a", "A"}}, {})), "b=B a=A");
}

TEST(ProviderUsageAPI, DefaultHostsArePublicHTTPSHosts) {
  for (const std::string& host : ProviderUsageAPI::defaultHosts()) {
    EXPECT_TRUE(host.starts_with("https://")) << host;
    EXPECT_EQ(host.find('/', 8), std::string::npos) << host;
  }
  // The OpenRouter activity request of the default table is the activity address itself.
  FakeProvider fake{{{"/api/v1/keys?include_disabled=true&include_expired=true&offset=0",
                      R"({"data": [{"hash": ")" + std::string(64, 'a') + R"("}]})"},
                     {"/api/v1/keys?include_disabled=true&include_expired=true&offset=1", R"({"data": []})"},
                     {"/api/v1/activity?api_key_hash=" + std::string(64, 'a'), R"({"data": []})"}}};
  std::vector<std::string> urls;
  const ProviderUsageAPI api(AIProvider::openrouter, "k", kFetchNow,
                             [&](const std::string& url, const HTTP::Headers& headers) {
                               urls.push_back(url);
                               return fake.getter()(url, headers);
                             });
  api.fetch({std::string(64, 'a')});
  ASSERT_EQ(urls.size(), 3u);
  EXPECT_EQ(urls[2], std::string(OpenRouterActivity::url) + "?api_key_hash=" + std::string(64, 'a'));
}

}  // namespace
}  // namespace pendrel
