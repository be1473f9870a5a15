// ProviderUsageAPI flows: each provider's requests, paging and records from fixture answers, and every refusal.
#include <gtest/gtest.h>

#include "core/engine/base/error.h"
#include "tests/core/services/provider_usage_fake.h"

namespace pendrel {
namespace {

using test::FakeProvider;
using Answers = std::map<std::string, std::string>;

const std::string kHashA(64, 'a');
const std::string kHashB = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string kHashC = "ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789";

const std::string kKeys = "/api/v1/keys?include_disabled=true&include_expired=true&offset=";
const std::string kDaily =
    "start=2026-01-30T00%3A00%3A00Z&end=2026-03-01T00%3A00%3A00Z&timeframe=day&bound_to_timeframe=false"
    "&expand=time_series";
const std::string kFalUsage = "/v1/models/usage?" + kDaily + "&timezone=UTC&expand=auth_method_structured";
const std::string kFalKeys = "/v1/keys?limit=100";
const std::string kHiggsfield = "/models/usage?" + kDaily + "&expand=auth_method&limit=100&page=";
const std::string kPredictions = "/v1/predictions";
const std::string kOllamaUsage = "/api/usage?range=30d&group_by=model";

// The fixture accounts, one per provider, with the requests they take.
struct Account {
  AIProvider provider;
  Answers answers;
  std::set<std::string> mapped;
  std::vector<std::string> requests;
};

const std::vector<Account>& accounts() {
  static const std::vector<Account> all = {
      {AIProvider::openrouter,
       {{kKeys + "0", "@openrouter-keys-1.json"},
        {kKeys + "3", "@openrouter-keys-2.json"},
        {"/api/v1/activity?api_key_hash=" + kHashA, "@openrouter-activity.json"}},
       {kHashA, "not-listed"},
       {kKeys + "0", kKeys + "3", "/api/v1/activity?api_key_hash=" + kHashA}},
      {AIProvider::fal,
       {{kFalUsage, "@fal-usage-1.json"},
        {kFalUsage + "&cursor=page-2", "@fal-usage-2.json"},
        {kFalKeys, "@fal-keys-1.json"},
        {kFalKeys + "&cursor=keys-2", "@fal-keys-2.json"}},
       {},
       {kFalUsage, kFalUsage + "&cursor=page-2", kFalKeys, kFalKeys + "&cursor=keys-2"}},
      {AIProvider::higgsfield,
       {{kHiggsfield + "1", "@higgsfield-usage-1.json"}, {kHiggsfield + "2", "@higgsfield-usage-2.json"}},
       {},
       {kHiggsfield + "1", kHiggsfield + "2"}},
      {AIProvider::replicate,
       {{kPredictions, "@replicate-predictions-1.json"},
        {kPredictions + "?cursor=cD0yMDI2", "@replicate-predictions-2.json"}},
       {},
       {kPredictions, kPredictions + "?cursor=cD0yMDI2"}},
      {AIProvider::ollama,
       {{kOllamaUsage, "@ollama-usage.json"}, {"/api/balance", "@ollama-balance.json"}},
       {},
       {kOllamaUsage, "/api/balance"}},
  };
  return all;
}

const Account& account(AIProvider provider) {
  return accounts()[static_cast<std::size_t>(provider)];
}

TEST(ProviderUsageFlows, FixtureAccountsBecomeWholeCaches) {
  for (const Account& account : accounts()) {
    SCOPED_TRACE(std::string(rawValue(account.provider)));
    FakeProvider fake{account.answers};
    const ProviderUsage::Cache cache = fake.api(account.provider).fetch(account.mapped);
    EXPECT_EQ(*fake.requested, account.requests);
    // Compared as parsed JSON with exact decimals: 0.10 and 0.1 differ.
    EXPECT_EQ(JSON::parse(ProviderUsage::storedText(cache), true),
              JSON::parse(test::providerFixture(std::string(rawValue(account.provider)) + "-expected.json"), true))
        << ProviderUsage::storedText(cache);
  }
}

TEST(ProviderUsageFlows, OpenRouterAsksActivityOnlyForRoutedKeys) {
  FakeProvider fake{account(AIProvider::openrouter).answers};
  const ProviderUsage::Cache cache = fake.api(AIProvider::openrouter).fetch({});
  EXPECT_EQ(*fake.requested, (std::vector<std::string>{kKeys + "0", kKeys + "3"}));
  EXPECT_TRUE(cache.records.empty());
  EXPECT_EQ(cache.keys.size(), 3u);
}

// A record as "day key model spend/quantities", with "unpriced" when flagged.
std::string describe(const ProviderUsage::Record& record) {
  std::string text = record.day + " " + record.keyID.value_or("-") + " " + record.model + " ";
  for (const auto* map : {&record.metrics.spend, &record.metrics.quantities}) {
    if (map == &record.metrics.quantities) text += "/";
    bool first = true;
    for (const auto& [label, value] : *map) {
      text += (first ? "" : ",") + label + "=" + value.plain();
      first = false;
    }
  }
  return text + (record.metrics.hasUnpricedUsage ? " unpriced" : "");
}

// The whole cache as "start..end | records; ... | keys id=name,... [| balance ...]", or the refusal.
std::string outcome(const FakeProvider& fake, AIProvider provider, const std::set<std::string>& mapped = {}) {
  try {
    const ProviderUsage::Cache cache = fake.api(provider).fetch(mapped);
    std::string text = cache.start + ".." + cache.end + " |";
    for (std::size_t i = 0; i < cache.records.size(); ++i) text += (i ? "; " : " ") + describe(cache.records[i]);
    text += " | keys";
    for (const ProviderUsage::Key& key : cache.keys) text += " " + key.id + "=" + key.name;
    if (cache.balance) {
      text += " | balance";
      for (const auto& [label, value] : *cache.balance) text += " " + label + "=" + value.plain();
    }
    return text;
  } catch (const EngineError& error) {
    EXPECT_EQ(error.code(), "invalid_argument");
    return error.message();
  }
}

// One answer of a provider's fixture account replaced (or added).
struct Variation {
  const char* label;
  AIProvider provider;
  Answers changed;
  std::string expected;
  // How many requests the fetch makes, where that is the point.
  std::optional<std::size_t> requests = std::nullopt;
};

void check(const std::vector<Variation>& cases, const std::set<std::string>& mapped = {}) {
  for (const Variation& c : cases) {
    Answers answers = account(c.provider).answers;
    for (const auto& [target, answer] : c.changed) answers[target] = answer;
    const FakeProvider fake{answers};
    EXPECT_EQ(outcome(fake, c.provider, mapped), c.expected) << c.label;
    if (c.requests) {
      EXPECT_EQ(fake.requested->size(), *c.requests) << c.label;
    }
  }
}

std::string paging(const char* display) {
  return std::string(display) + " usage pagination did not complete. The last successful sync is still available.";
}
std::string unreadable(const char* display) {
  return std::string(display) + " returned an unreadable usage response.";
}

std::string orKey(const std::string& hash, const std::string& extra = "") {
  return R"({"hash": ")" + hash + "\"" + extra + "}";
}

TEST(ProviderUsageFlows, OpenRouterKeyList) {
  const std::string two = R"({"data": [)" + orKey(kHashA, R"(, "name": "A")") + ", " + orKey(kHashB) + "]}";
  check({
      {"two keys then an empty page", AIProvider::openrouter,
       {{kKeys + "0", two}, {kKeys + "2", R"({"data": []})"}},
       "2026-01-30..2026-03-01 | | keys " + kHashA + "=A " + kHashB + "=" + kHashB},
      {"63 digits", AIProvider::openrouter,
       {{kKeys + "0", R"({"data": [)" + orKey(kHashA.substr(1)) + "]}"}}, paging("OpenRouter")},
      {"not hexadecimal", AIProvider::openrouter,
       {{kKeys + "0", R"({"data": [)" + orKey(std::string(63, 'a') + "g") + "]}"}}, paging("OpenRouter")},
      {"repeated on the second page", AIProvider::openrouter,
       {{kKeys + "0", two}, {kKeys + "2", R"({"data": [)" + orKey(kHashB) + "]}"}}, paging("OpenRouter"), 2},
      {"a hash that is not text", AIProvider::openrouter, {{kKeys + "0", R"({"data": [{"hash": 7}]})"}},
       unreadable("OpenRouter")},
      {"an empty hash", AIProvider::openrouter, {{kKeys + "0", R"({"data": [{"hash": ""}]})"}},
       unreadable("OpenRouter")},
      {"data not a list", AIProvider::openrouter, {{kKeys + "0", R"({"data": {}})"}}, unreadable("OpenRouter")},
      {"the second page denied", AIProvider::openrouter, {{kKeys + "3", "!403"}},
       "OpenRouter denied access. Check the key and its usage permissions (HTTP 403)."},
  });
}

TEST(ProviderUsageFlows, OpenRouterActivity) {
  const std::string activity = "/api/v1/activity?api_key_hash=" + kHashA;
  check(
      {
          {"activity not a list", AIProvider::openrouter, {{activity, R"({"data": null})"}},
           unreadable("OpenRouter")},
          {"a row the activity reader refuses keeps its own message", AIProvider::openrouter,
           {{activity, R"({"data": [{"date": "2026-02-01", "model": "m", "requests": -1, "prompt_tokens": 1,
                                      "completion_tokens": 1, "usage": 1}]})"}},
           "OpenRouter returned an invalid activity row (row 1, requests)."},
          {"the activity request fails after the key list", AIProvider::openrouter, {{activity, "!500"}},
           "OpenRouter usage request failed (HTTP 500)."},
      },
      {kHashA});
}

TEST(ProviderUsageFlows, OpenRouterStopsAfterAHundredPagesOfKeys) {
  Answers answers;
  for (int page = 0; page < 101; ++page) {
    std::string hash = std::to_string(page);
    hash = std::string(64 - hash.size(), 'f') + hash;
    answers[kKeys + std::to_string(page)] = R"({"data": [)" + orKey(hash) + "]}";
  }
  FakeProvider fake{answers};
  EXPECT_EQ(outcome(fake, AIProvider::openrouter), paging("OpenRouter"));
  EXPECT_EQ(fake.requested->size(), 100u);
}

const std::string kFalEnd = R"("next_cursor": null, "has_more": false})";

TEST(ProviderUsageFlows, FalCursors) {
  const std::string usage2 = kFalUsage + "&cursor=page-2";
  const std::string emptyPage = R"({"time_series": [], )";
  check({
      {"has_more true without a cursor", AIProvider::fal,
       {{usage2, emptyPage + R"("next_cursor": null, "has_more": true})"}}, paging("fal")},
      {"has_more missing", AIProvider::fal, {{usage2, emptyPage + R"("next_cursor": null})"}}, paging("fal")},
      {"has_more as text", AIProvider::fal, {{usage2, emptyPage + R"("has_more": "false"})"}}, paging("fal")},
      {"the same cursor twice", AIProvider::fal, {{usage2, emptyPage + R"("next_cursor": "page-2"})"}},
       paging("fal"), 2},
      {"an empty cursor", AIProvider::fal, {{usage2, emptyPage + R"("next_cursor": ""})"}}, paging("fal")},
      {"a cursor that is not text", AIProvider::fal, {{usage2, emptyPage + R"("next_cursor": 3})"}}, paging("fal")},
      {"a key cursor may repeat a usage cursor: the listings are apart", AIProvider::fal,
       {{kFalKeys, R"({"keys": [], "next_cursor": "page-2"})"},
        {kFalKeys + "&cursor=page-2", R"({"keys": [{"key_id": "k1"}], )" + kFalEnd}},
       "2026-01-30..2026-03-01 | 2026-02-27 k1 fal-ai/flux/dev USD=0.5/images=2; 2026-02-27 k9 fal-ai/flux/dev "
       "USD=1.25/images=5; 2026-02-27 - fal-ai/kling-video EUR=0/seconds=12.5; 2026-01-30 - fal-ai/whisper "
       "USD=0.000125/seconds=1000 | keys k1=k1 k9=k9"},
      {"the second usage page fails", AIProvider::fal, {{usage2, "!502"}}, "fal usage request failed (HTTP 502)."},
      {"the key list fails after the usage", AIProvider::fal, {{kFalKeys, "!401"}},
       "fal denied access. Check the key and its usage permissions (HTTP 401)."},
  });
}

TEST(ProviderUsageFlows, FalStopsAfterAHundredAnswersWithACursor) {
  Answers answers;
  for (int page = 0; page < 101; ++page) {
    const std::string target = page == 0 ? kFalUsage : kFalUsage + "&cursor=c" + std::to_string(page);
    answers[target] = R"({"time_series": [], "next_cursor": "c)" + std::to_string(page + 1) + "\"}";
  }
  FakeProvider fake{answers};
  EXPECT_EQ(outcome(fake, AIProvider::fal), paging("fal"));
  EXPECT_EQ(fake.requested->size(), 100u);
}

// A fal usage answer of one bucket dated 2026-02-01 holding one result.
std::string falResult(const std::string& result) {
  return R"({"time_series": [{"bucket": "2026-02-01T00:00:00Z", "results": [)" + result + "]}], " + kFalEnd;
}

TEST(ProviderUsageFlows, FalUsageAndKeys) {
  const std::string usage2 = kFalUsage + "&cursor=page-2";
  const std::string good = R"("currency": "USD", "cost_total": 1, "unit": "u", "quantity": 1, "endpoint_id": "m")";
  const std::string keys = " | keys k1=Production k2=k2 k3=k3";
  check({
      {"lower-case currency", AIProvider::fal, {{kFalUsage, falResult(R"({"currency": "usd", "cost_total": 1,
        "unit": "u", "quantity": 1, "endpoint_id": "m"})")}}, unreadable("fal")},
      {"currency of four letters", AIProvider::fal, {{kFalUsage, falResult(R"({"currency": "USDT", "cost_total": 1,
        "unit": "u", "quantity": 1, "endpoint_id": "m"})")}}, unreadable("fal")},
      {"a key id that is not text", AIProvider::fal,
       {{kFalUsage, falResult(R"({"auth_method_structured": {"api_key_id": 5}, )" + good + "}")}},
       "2026-01-30..2026-03-01 | 2026-02-01 - m USD=1/u=1" + keys},
      {"no endpoint", AIProvider::fal, {{kFalUsage, falResult(R"({"currency": "USD", "cost_total": 1, "unit": "u",
        "quantity": 1})")}}, unreadable("fal")},
      {"a negative cost", AIProvider::fal, {{kFalUsage, falResult(R"({"currency": "USD", "cost_total": -1,
        "unit": "u", "quantity": 1, "endpoint_id": "m"})")}}, unreadable("fal")},
      {"results missing inside the window", AIProvider::fal,
       {{usage2, R"({"time_series": [{"bucket": "2026-02-01"}], )" + kFalEnd}}, unreadable("fal")},
      {"a bucket that is not a day", AIProvider::fal,
       {{usage2, R"({"time_series": [{"bucket": "2026-2-1", "results": []}], )" + kFalEnd}}, unreadable("fal")},
      {"no time series", AIProvider::fal, {{usage2, "{" + kFalEnd}}, unreadable("fal")},
      {"keys not a list", AIProvider::fal, {{kFalKeys, R"({"keys": null})"}}, unreadable("fal")},
      {"an empty key id", AIProvider::fal, {{kFalKeys, R"({"keys": [{"key_id": ""}], )" + kFalEnd}},
       unreadable("fal")},
  });
}

// A Higgsfield page with no usage and the given paging members.
std::string higgsfieldPage(const std::string& paging) { return R"({"time_series": [], )" + paging + "}"; }

TEST(ProviderUsageFlows, HiggsfieldPages) {
  const auto emptyPages = [](int pages, const std::string& total) {
    Answers answers;
    for (int page = 1; page <= pages; ++page) {
      answers[kHiggsfield + std::to_string(page)] =
          higgsfieldPage(R"("total": )" + total + R"(, "limit": 100, "page": )" + std::to_string(page));
    }
    return answers;
  };
  FakeProvider three{emptyPages(3, "250")};
  EXPECT_EQ(outcome(three, AIProvider::higgsfield), "2026-01-30..2026-03-01 | | keys");
  EXPECT_EQ(*three.requested, (std::vector<std::string>{kHiggsfield + "1", kHiggsfield + "2", kHiggsfield + "3"}));
  FakeProvider none{emptyPages(1, "0")};
  EXPECT_EQ(outcome(none, AIProvider::higgsfield), "2026-01-30..2026-03-01 | | keys");
  EXPECT_EQ(none.requested->size(), 1u);
  FakeProvider endless{emptyPages(101, "1000000")};
  EXPECT_EQ(outcome(endless, AIProvider::higgsfield), paging("Higgsfield"));
  EXPECT_EQ(endless.requested->size(), 100u);

  const std::string first = kHiggsfield + "1";
  check({
      {"page 2 answered for page 1", AIProvider::higgsfield,
       {{first, higgsfieldPage(R"("total": 1, "limit": 100, "page": 2)")}}, unreadable("Higgsfield")},
      {"limit 0", AIProvider::higgsfield, {{first, higgsfieldPage(R"("total": 1, "limit": 0, "page": 1)")}},
       unreadable("Higgsfield")},
      {"limit 101", AIProvider::higgsfield, {{first, higgsfieldPage(R"("total": 1, "limit": 101, "page": 1)")}},
       unreadable("Higgsfield")},
      {"negative total", AIProvider::higgsfield, {{first, higgsfieldPage(R"("total": -1, "limit": 1, "page": 1)")}},
       unreadable("Higgsfield")},
      {"total as text", AIProvider::higgsfield,
       {{first, higgsfieldPage(R"("total": "1", "limit": 100, "page": 1)")}}, unreadable("Higgsfield")},
      {"a fractional page", AIProvider::higgsfield,
       {{first, higgsfieldPage(R"("total": 1, "limit": 100, "page": 1.0)")}}, unreadable("Higgsfield")},
      {"no total", AIProvider::higgsfield, {{first, higgsfieldPage(R"("limit": 100, "page": 1)")}},
       unreadable("Higgsfield")},
      {"the second page fails", AIProvider::higgsfield, {{kHiggsfield + "2", "!429"}},
       "Higgsfield usage request failed (HTTP 429)."},
  });
}

TEST(ProviderUsageFlows, HiggsfieldKeysAreCanonicalUUIDs) {
  const auto usage = [](const std::string& authMethod) {
    return Answers{{kHiggsfield + "1",
                    R"({"time_series": [{"bucket": "2026-02-01", "results": [{"auth_method": )" + authMethod +
                        R"(, "currency": "USD", "cost": 2, "unit": "credits", "quantity": 1, "model": "soul"}]}],
                        "total": 1, "limit": 100, "page": 1})"}};
  };
  const std::string none = "2026-01-30..2026-03-01 | 2026-02-01 - soul USD=2/credits=1 | keys";
  const std::string lower = "9b2f6c1e-3d4a-4e5f-8a7b-1c2d3e4f5a6b";
  check({
      {"capital digits", AIProvider::higgsfield, usage("\"9B2F6C1E-3D4A-4E5F-8A7B-1C2D3E4F5A6B\""),
       "2026-01-30..2026-03-01 | 2026-02-01 " + lower + " soul USD=2/credits=1 | keys " + lower + "=" + lower},
      {"braces", AIProvider::higgsfield, usage("\"{" + lower + "}\""), none},
      {"no hyphens", AIProvider::higgsfield, usage("\"9b2f6c1e3d4a4e5f8a7b1c2d3e4f5a6b\""), none},
      {"a URN", AIProvider::higgsfield, usage("\"urn:uuid:" + lower + "\""), none},
      {"not text", AIProvider::higgsfield, usage("42"), none},
      {"null", AIProvider::higgsfield, usage("null"), none},
  });
}

// A Replicate answer of the given predictions and next link.
std::string predictions(const std::string& results, const std::string& next = "null") {
  return R"({"results": [)" + results + R"(], "next": )" + next + "}";
}

TEST(ProviderUsageFlows, ReplicateStopsAtTheFirstOlderPrediction) {
  FakeProvider fake{{{kPredictions, predictions(R"({"id": "a", "created_at": "2026-02-02T00:00:00Z"},
      {"id": "b", "created_at": "2026-02-01T00:00:00Z", "model": "owner/model"},
      {"id": "c", "created_at": "2026-01-01T00:00:00Z"},
      {"id": "d", "created_at": "garbage"})",
                                                 R"("https://api.replicate.com/v1/predictions?cursor=x")")}}};
  EXPECT_EQ(outcome(fake, AIProvider::replicate),
            "2026-01-30..2026-03-01 | 2026-02-02 - Unknown model /Predictions=1; 2026-02-01 - owner/model "
            "/Predictions=1 | keys");
  EXPECT_EQ(*fake.requested, std::vector<std::string>{kPredictions});
}

TEST(ProviderUsageFlows, ReplicateNextLinks) {
  const std::string page = R"({"id": "a", "created_at": "2026-02-02"})";
  const auto next = [&](const std::string& link) {
    return Answers{{kPredictions, predictions(page, "\"" + link + "\"")}};
  };
  const std::string one = "2026-01-30..2026-03-01 | 2026-02-02 - Unknown model /Predictions=1 | keys";
  check({
      {"a fragment", AIProvider::replicate, next("https://api.replicate.com/v1/predictions?cursor=x#top"),
       unreadable("Replicate")},
      {"plain http", AIProvider::replicate, next("http://api.replicate.com/v1/predictions?cursor=x"),
       unreadable("Replicate")},
      {"scheme in capitals", AIProvider::replicate, next("HTTPS://api.replicate.com/v1/predictions?cursor=x"),
       unreadable("Replicate")},
      {"another host", AIProvider::replicate, next("https://evil.example/v1/predictions?cursor=x"),
       unreadable("Replicate")},
      {"host in capitals", AIProvider::replicate, next("https://API.replicate.com/v1/predictions?cursor=x"),
       unreadable("Replicate")},
      {"a port", AIProvider::replicate, next("https://api.replicate.com:443/v1/predictions?cursor=x"),
       unreadable("Replicate")},
      {"a user", AIProvider::replicate, next("https://me@api.replicate.com/v1/predictions?cursor=x"),
       unreadable("Replicate")},
      {"a user and password", AIProvider::replicate, next("https://me:pw@api.replicate.com/v1/predictions"),
       unreadable("Replicate")},
      {"another path", AIProvider::replicate, next("https://api.replicate.com/v1/models?cursor=x"),
       unreadable("Replicate")},
      {"a trailing slash", AIProvider::replicate, next("https://api.replicate.com/v1/predictions/"),
       unreadable("Replicate")},
      {"an encoded path", AIProvider::replicate, next("https://api.replicate.com/v1/%70redictions"),
       unreadable("Replicate")},
      {"a relative link", AIProvider::replicate, next("/v1/predictions?cursor=x"), unreadable("Replicate")},
      {"not a URL", AIProvider::replicate, next("https://api.replicate.com/v1/predictions?cursor=x y"),
       unreadable("Replicate")},
      {"an empty link", AIProvider::replicate, next(""), unreadable("Replicate")},
      {"the first address again", AIProvider::replicate, next("https://api.replicate.com/v1/predictions"),
       paging("Replicate"), 1},
      {"a link that is not text", AIProvider::replicate, {{kPredictions, predictions(page, "7")}},
       unreadable("Replicate")},
      {"no next link", AIProvider::replicate, {{kPredictions, predictions(page)}}, one},
      {"a prediction without an id", AIProvider::replicate,
       {{kPredictions, predictions(R"({"created_at": "2026-02-02"})")}}, unreadable("Replicate")},
      {"a negative processing time", AIProvider::replicate,
       {{kPredictions, predictions(R"({"id": "a", "created_at": "2026-02-02", "metrics": {"predict_time": -1}})")}},
       unreadable("Replicate")},
      {"no results", AIProvider::replicate, {{kPredictions, R"({"next": null})"}}, unreadable("Replicate")},
      {"the second page fails", AIProvider::replicate, {{kPredictions + "?cursor=cD0yMDI2", "!500"}},
       "Replicate usage request failed (HTTP 500)."},
  });
}

TEST(ProviderUsageFlows, ReplicateStopsAfterAHundredPages) {
  Answers answers;
  for (int page = 0; page < 101; ++page) {
    const std::string target = page == 0 ? kPredictions : kPredictions + "?p=" + std::to_string(page);
    answers[target] = predictions("", "\"https://api.replicate.com/v1/predictions?p=" + std::to_string(page + 1) + "\"");
  }
  FakeProvider fake{answers};
  EXPECT_EQ(outcome(fake, AIProvider::replicate), paging("Replicate"));
  EXPECT_EQ(fake.requested->size(), 100u);
}

// An Ollama usage answer covering the window with the given buckets.
std::string ollamaUsage(const std::string& buckets, const std::string& head = R"("granularity": "day", "scope": "self")",
                        const std::string& days = R"("from": "2026-01-01", "until": "2026-03-01")") {
  return "{" + head + ", " + days + R"(, "buckets": [)" + buckets + "]}";
}

TEST(ProviderUsageFlows, OllamaUsageAndBalance) {
  const std::string balance = " | balance Included credits=1 Purchased credits=5.50";
  const std::string window = "2026-01-30..2026-03-01 | ";
  check({
      {"three requests without a price", AIProvider::ollama,
       {{kOllamaUsage, ollamaUsage(R"({"from": "2026-02-01", "request_count": 3})")}},
       window + "2026-02-01 - Other usage /Requests=3 unpriced | keys" + balance},
      {"groups absent and a remainder", AIProvider::ollama,
       {{kOllamaUsage, ollamaUsage(R"({"from": "2026-02-01", "request_count": 9,
                                       "remainder": {"request_count": 2, "output_tokens": 4}})")}},
       window + "2026-02-01 - Other usage /Requests=2 unpriced | keys" + balance},
      {"tokens from both counts", AIProvider::ollama,
       {{kOllamaUsage, ollamaUsage(R"({"from": "2026-02-01", "groups": [{"model": "m", "request_count": 1,
           "usage_usd": "0.000125", "input_tokens": 7, "output_tokens": 0.5}]})")}},
       window + "2026-02-01 - m USD=0.000125/Requests=1,Tokens=7.5 | keys" + balance},
      {"an earlier until narrows the end", AIProvider::ollama,
       {{kOllamaUsage, ollamaUsage("", R"("granularity": "day", "scope": "self")",
                                   R"("from": "2026-01-01", "until": "2026-02-20T00:00:00Z")")}},
       "2026-01-30..2026-02-20 | | keys" + balance},
      {"no included credits", AIProvider::ollama, {{"/api/balance", R"({"purchased": {"balance_usd": 0}})"}},
       "2026-02-10..2026-03-01 | 2026-02-10 - gpt-oss:120b USD=0.25/Requests=3,Tokens=150; 2026-02-10 - "
       "qwen3-coder:480b /Requests=2 unpriced; 2026-02-10 - Other usage USD=0.01/Requests=1; 2026-02-12 - Other "
       "usage /Requests=0,Tokens=0; 2026-02-13 - Other usage USD=0.04/Requests=4 | keys | balance Purchased credits=0"},
      {"hourly granularity", AIProvider::ollama,
       {{kOllamaUsage, ollamaUsage("", R"("granularity": "hour", "scope": "self")")}}, unreadable("Ollama Cloud")},
      {"another scope", AIProvider::ollama,
       {{kOllamaUsage, ollamaUsage("", R"("granularity": "day", "scope": "org")")}}, unreadable("Ollama Cloud")},
      {"groups that are not a list", AIProvider::ollama,
       {{kOllamaUsage, ollamaUsage(R"({"from": "2026-02-01", "groups": {}, "request_count": 1})")}},
       unreadable("Ollama Cloud")},
      {"a group without a model", AIProvider::ollama,
       {{kOllamaUsage, ollamaUsage(R"({"from": "2026-02-01", "groups": [{"request_count": 1}]})")}},
       unreadable("Ollama Cloud")},
      {"no request count", AIProvider::ollama,
       {{kOllamaUsage, ollamaUsage(R"({"from": "2026-02-01", "usage_usd": 1})")}}, unreadable("Ollama Cloud")},
      {"a partial bucket is not read", AIProvider::ollama,
       {{kOllamaUsage, ollamaUsage(R"({"from": "2026-02-01", "partial": true, "groups": 5})")}},
       window + "| keys" + balance},
      {"no answer days", AIProvider::ollama, {{kOllamaUsage, ollamaUsage("", R"("granularity": "day", "scope": "self")",
                                                                          R"("from": "2026-01-01")")}},
       unreadable("Ollama Cloud")},
      {"no purchased balance", AIProvider::ollama, {{"/api/balance", R"({"included": {"balance_usd": 1}})"}},
       unreadable("Ollama Cloud")},
      {"the balance request fails", AIProvider::ollama, {{"/api/balance", "!401"}},
       "Ollama Cloud denied access. Check the key and its usage permissions (HTTP 401)."},
  });
}

}  // namespace
}  // namespace pendrel
