// OpenRouterActivity: the row rules, the refresh against a local server, its sums and its failures.
#include "core/services/openrouter_activity.h"

#include <gtest/gtest.h>

#include "core/engine/base/json_repr.h"
#include "tests/core/services/service_fixture.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

// 2026-01-31 00:30 UTC: the window runs from 2026-01-01 up to 2026-01-31.
constexpr std::int64_t kNow = 1769819400000;
constexpr const char* kStart = "2026-01-01";
constexpr const char* kEnd = "2026-01-31";

const char* const kRow =
    R"({"date": "2026-01-15", "model": "openai/gpt-5", "requests": 1, "prompt_tokens": 2, "completion_tokens": 3, "usage": 0.5})";

// The row with one field replaced by the JSON text (exact decimals kept), or removed by "absent".
JSON rowWith(std::string_view field, const std::string& text) {
  JSON row = JSON::parse(kRow, true);
  if (text == "absent") {
    JSON::Object* members = row.mutablePairs();
    std::erase_if(*members, [&](const JSON::Pair& pair) { return pair.first == field; });
    return row;
  }
  return setting(row, field, JSON::parse(text, true));
}

// The one decoded row as "day|model|requests|tokens|spend", "dropped", or the refusal.
std::string decoded(const std::vector<JSON>& rows) {
  try {
    const auto result = OpenRouterActivity::decodeRows(rows, kStart, kEnd);
    if (result.empty()) return "dropped";
    const auto& row = result.front();
    return row.day + "|" + row.model + "|" + std::to_string(row.requests) + "|" + std::to_string(row.tokens) + "|" +
           row.spend.description();
  } catch (const EngineError& error) {
    return error.message();
  }
}

struct FieldCase {
  const char* field;
  std::string json;
  std::string expected;
};

void check(const std::vector<FieldCase>& cases) {
  for (const FieldCase& c : cases) {
    EXPECT_EQ(decoded({rowWith(c.field, c.json)}), c.expected) << c.field << " = " << c.json;
  }
}

std::string refused(const char* field) {
  return std::string("OpenRouter returned an invalid activity row (row 1, ") + field + ").";
}

TEST(OpenRouterRows, Dates) {
  check({
      {"date", R"("2026-01-01")", "2026-01-01|openai/gpt-5|1|5|0.5"},
      {"date", R"("2026-01-30")", "2026-01-30|openai/gpt-5|1|5|0.5"},
      {"date", R"("2026-01-31")", "dropped"},
      {"date", R"("2025-12-31")", "dropped"},
      {"date", R"("2026-01-15 10:00:00")", "2026-01-15|openai/gpt-5|1|5|0.5"},
      {"date", R"("2026-01-15T23:30:00Z")", "2026-01-15|openai/gpt-5|1|5|0.5"},
      {"date", R"("2026-01-16T01:00:00+02:00")", "2026-01-15|openai/gpt-5|1|5|0.5"},
      {"date", R"("2026-01-01T01:00:00+02:00")", "dropped"},
      {"date", R"("2026-02-31")", refused("date")},
      {"date", R"("2026-1-15")", refused("date")},
      {"date", R"("2026-01-15Tnonsense")", refused("date")},
      {"date", R"("2026-01-15T10:00:00Z                      ")", refused("date")},
      {"date", R"("2026-01-15\u00e9")", refused("date")},
      {"date", R"("2026-01-15\t")", refused("date")},
      {"date", "20260115", refused("date")},
      {"date", "null", refused("date")},
      {"date", "absent", refused("date")},
  });
  EXPECT_EQ(decoded({JSON("2026-01-15")}), refused("date"));
}

TEST(OpenRouterRows, Numbers) {
  check({
      {"requests", R"("12")", "2026-01-15|openai/gpt-5|12|5|0.5"},
      {"requests", "12.0", "2026-01-15|openai/gpt-5|12|5|0.5"},
      {"requests", R"("1E+1")", "2026-01-15|openai/gpt-5|10|5|0.5"},
      {"requests", "1000000000000", "2026-01-15|openai/gpt-5|1000000000000|5|0.5"},
      {"requests", "1000000000001", refused("requests")},
      {"requests", "12.5", refused("requests")},
      {"requests", "-1", refused("requests")},
      {"requests", R"("-1")", refused("requests")},
      {"requests", R"("twelve")", refused("requests")},
      {"requests", R"("1e200")", refused("requests")},
      {"requests", R"("1E-129")", refused("requests")},
      {"requests", "true", refused("requests")},
      {"requests", "null", refused("requests")},
      {"requests", "[1]", refused("requests")},
      {"requests", "absent", refused("requests")},
      {"requests", "\"" + std::string(127, '0') + "1\"", "2026-01-15|openai/gpt-5|1|5|0.5"},
      {"requests", "\"" + std::string(128, '0') + "1\"", refused("requests")},
      {"prompt_tokens", "0.5", refused("prompt_tokens")},
      {"completion_tokens", R"("")", refused("completion_tokens")},
      {"completion_tokens", "1000000000000", "2026-01-15|openai/gpt-5|1|1000000000002|0.5"},
      {"usage", "0.000123", "2026-01-15|openai/gpt-5|1|5|0.000123"},
      {"usage", "1.50", "2026-01-15|openai/gpt-5|1|5|1.50"},
      {"usage", R"("2.5E-3")", "2026-01-15|openai/gpt-5|1|5|0.0025"},
      {"usage", "0", "2026-01-15|openai/gpt-5|1|5|0"},
      {"usage", "-0.1", refused("usage")},
      {"usage", "absent", refused("usage")},
  });
  // Fields are checked in order: requests before the token counts before usage.
  JSON row = rowWith("usage", "null");
  row = setting(row, "completion_tokens", nullptr);
  EXPECT_EQ(decoded({row}), refused("completion_tokens"));
}

TEST(OpenRouterRows, Models) {
  const std::string long256 = [] {
    std::string text;
    for (int i = 0; i < 256; ++i) text += "\xC3\xA9";
    return text;
  }();
  check({
      {"model", R"(" gpt-5\n")", "2026-01-15|gpt-5|1|5|0.5"},
      {"model", "\"" + long256 + "\"", "2026-01-15|" + long256 + "|1|5|0.5"},
      {"model", R"("")", "2026-01-15|Unknown model|1|5|0.5"},
      {"model", "absent", "2026-01-15|Unknown model|1|5|0.5"},
  });
  const std::pair<std::string, std::string> fallbacks[] = {
      {R"("")", "slug"}, {R"("   ")", "slug"}, {"5", "slug"}, {R"("a\u0000b")", "slug"},
      {"\"" + long256 + "x\"", "slug"}, {R"("own")", "own"},
  };
  for (const auto& [model, expected] : fallbacks) {
    const JSON row = setting(rowWith("model", model), "model_permaslug", " slug ");
    EXPECT_EQ(decoded({row}), "2026-01-15|" + expected + "|1|5|0.5") << model;
  }
}

// Positions count the dropped rows, which are never examined further.
TEST(OpenRouterRows, PositionsCountDroppedRows) {
  const std::vector<JSON> rows = {rowWith("date", R"("2025-01-01")"), setting(rowWith("date", R"("2026-01-31")"), "usage", "x"),
                                  rowWith("prompt_tokens", "-3")};
  EXPECT_EQ(decoded(rows), "OpenRouter returned an invalid activity row (row 3, prompt_tokens).");
}

class OpenRouterActivityTest : public test::ServiceTest {
 protected:
  std::string refusal(std::string_view key = "sk-or-v1-abc_DEF") {
    return test::errorMessage([&] { OpenRouterActivity::refresh(db, key, kNow); });
  }
};

TEST_F(OpenRouterActivityTest, SumsPerDayAndModelInFirstOccurrenceOrder) {
  answer(200, R"({"data": [
    {"date": "2026-01-30", "model": "b", "requests": 1, "prompt_tokens": 10, "completion_tokens": 1, "usage": 0.1},
    {"date": "2026-01-29", "model": "a", "requests": "2", "prompt_tokens": 5, "completion_tokens": 5, "usage": "0.0000001"},
    {"date": "2026-01-30 12:00:00", "model": "", "model_permaslug": "b", "requests": 3, "prompt_tokens": 1,
     "completion_tokens": 1, "usage": 0.2, "extra": [1]},
    {"date": "2026-01-31", "model": "today", "requests": "x"},
    {"date": "2026-01-29", "model": "a", "requests": 0, "prompt_tokens": 0, "completion_tokens": 0,
     "usage": 0.12345678901234567890123456789},
    {"date": "2026-01-29", "model": "caf\u00e9", "requests": 0, "prompt_tokens": 0, "completion_tokens": 0, "usage": 0}
  ]})");
  EXPECT_EQ(OpenRouterActivity::refresh(db, "  sk-or-v1-abc_DEF\n", kNow).pythonText(std::nullopt),
            R"({"days": 30, "groups": 3})");
  EXPECT_EQ(stored("openrouter_account_activity"),
            R"({"start": "2026-01-01", "end_exclusive": "2026-01-31", "fetched_at": 1769819400, "records": [)"
            R"({"day": "2026-01-30", "model": "b", "requests": 4, "tokens": 13, "spend_usd": "0.3"}, )"
            R"({"day": "2026-01-29", "model": "a", "requests": 2, "tokens": 10, "spend_usd": )"
            R"("0.1234568890123456789012345679"}, )"
            R"({"day": "2026-01-29", "model": "caf\u00e9", "requests": 0, "tokens": 0, "spend_usd": "0"}]})");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, "/api/v1/activity");
  EXPECT_EQ(requests[0].header("authorization"), "Bearer sk-or-v1-abc_DEF");
  EXPECT_EQ(requests[0].header("accept"), "application/json");
}

TEST_F(OpenRouterActivityTest, EmptyDataStoresAnEmptyWindow) {
  answer(200, R"({"data": []})");
  EXPECT_EQ(OpenRouterActivity::refresh(db, "k", kNow).pythonText(std::nullopt), R"({"days": 30, "groups": 0})");
  EXPECT_EQ(stored("openrouter_account_activity"),
            R"({"start": "2026-01-01", "end_exclusive": "2026-01-31", "fetched_at": 1769819400, "records": []})");
  OpenRouterActivity::clear(db);
  EXPECT_EQ(stored("openrouter_account_activity"), "absent");
  OpenRouterActivity::clear(db);
}

TEST_F(OpenRouterActivityTest, KeysAreCheckedBeforeAnyRequest) {
  answer(200, R"({"data": []})");
  for (const std::string& key : std::vector<std::string>{"", "   ", "sk.or", "sk:or", "sk or", "s\xC3\xA9", std::string(513, 'k')}) {
    EXPECT_EQ(refusal(key), "Enter an OpenRouter management key") << key;
  }
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(refusal(std::string(512, 'k')), "");
}

TEST_F(OpenRouterActivityTest, FailuresKeepTheStoredActivity) {
  const std::string before = R"({"start": "x", "records": []})";
  Store::setSetting(db, "openrouter_account_activity", before);
  struct Case {
    int status;
    std::string body;
    test::ServiceTest::Headers headers;
    std::string message;
  };
  const std::string denied = "OpenRouter denied access. Use a valid management key with activity access.";
  const std::string unreadable = "OpenRouter returned an unreadable activity response.";
  const Case cases[] = {
      {401, "{}", {}, denied},
      {403, "{}", {}, denied},
      {302, "", {{"Location", "/elsewhere"}}, "OpenRouter activity request failed (HTTP 302)."},
      {404, "{}", {}, "OpenRouter activity request failed (HTTP 404)."},
      {500, "{}", {}, "OpenRouter activity request failed (HTTP 500)."},
      {200, "not json", {}, unreadable},
      {200, "[]", {}, unreadable},
      {200, R"("data")", {}, unreadable},
      {200, "1.5", {}, unreadable},
      {200, R"({"rows": []})", {}, unreadable},
      {200, R"({"data": {}})", {}, unreadable},
      {200, R"({"data": [{"date": "2026-01-15", "requests": -1}]})", {}, refused("requests")},
      {200, std::string(OpenRouterActivity::limit + 1, ' '), {}, "OpenRouter activity response exceeded the size limit."},
  };
  for (const Case& c : cases) {
    answer(c.status, c.body, c.headers);
    EXPECT_EQ(refusal(), c.message) << c.status << " " << c.body.substr(0, 40);
    EXPECT_EQ(stored("openrouter_account_activity"), before);
  }
  // The redirect was not followed.
  for (const auto& request : server.requests()) EXPECT_EQ(request.target, "/api/v1/activity");
}

TEST_F(OpenRouterActivityTest, ABodyOfExactlyTheLimitIsAccepted) {
  std::string body = R"({"data": []})";
  body.resize(OpenRouterActivity::limit, '\n');
  answer(200, body);
  EXPECT_EQ(refusal(), "");
}

TEST_F(OpenRouterActivityTest, TransportFailures) {
  const std::string unreachable = "Could not reach OpenRouter to refresh account activity.";
  serve([](const test::HttpRequest&, test::HttpExchange& exchange) {
    exchange.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n{\"data\": ");
  });
  EXPECT_EQ(refusal(), unreachable);
  serve([](const test::HttpRequest&, test::HttpExchange& exchange) {
    exchange.pause(20s);
    exchange.reply(200, R"({"data": []})");
  });
  EXPECT_EQ(refusal(), unreachable);
  EXPECT_EQ(stored("openrouter_account_activity"), "absent");
}

// Whoever sets the test root must not receive the key unless it points at this machine.
TEST_F(OpenRouterActivityTest, KeysGoOnlyToALoopbackTestRoot) {
  answer(200, R"({"data": []})");
  for (const std::string remote : {"http://192.0.2.1:9", "http://127.0.0.1@192.0.2.1:9", "http://127.0.0.1.example:9"}) {
    test::ScopedVariable elsewhere("PENDREL_HTTP_ROOT", remote);
    EXPECT_EQ(refusal(), "Could not reach OpenRouter to refresh account activity.") << remote;
  }
  test::ScopedVariable local("PENDREL_HTTP_ROOT", "http://localhost:" + std::to_string(server.port()));
  EXPECT_EQ(refusal(), "");
}

}  // namespace
}  // namespace pendrel
