// H's value helpers: counts, picks, texts, costs and times at their limits, literal texts, digests and usage rows.
#include "core/agents/harness_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pendrel {
namespace {

const double infinity = std::numeric_limits<double>::infinity();

TEST(HarnessValuesTest, Counts) {
  const std::pair<JSON, std::int64_t> cases[] = {
      {JSON(true), 0},
      {JSON("12"), 0},
      {JSON(-5), 0},
      {JSON(0), 0},
      {JSON(1000000000000LL), 1000000000000},
      {JSON(1000000000001LL), 0},
      {JSON(12.9), 12},
      {JSON(-0.5), 0},
      {JSON(1e12), 1000000000000},
      {JSON(1e12 + 0.5), 1000000000000},
      {JSON(1e12 + 1), 0},
      {JSON(infinity), 0},
      {JSON(std::nan("")), 0},
      {JSON(nullptr), 0},
      {JSON::array({1}), 0},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(H::count(value), expected) << value.pythonText(std::nullopt);
  EXPECT_EQ(H::count(SQLValue(7)), 7);
  EXPECT_EQ(H::count(SQLValue(7.9)), 7);
  EXPECT_EQ(H::count(SQLValue("7")), 0);
  EXPECT_EQ(H::count(SQLValue(SQLValue::Blob{1})), 0);
}

TEST(HarnessValuesTest, PickStopsAtTheFirstKeyThatIsNotNull) {
  const JSON nullFirst = JSON::parse(R"({"a": null, "b": 5})");
  const JSON textFirst = JSON::parse(R"({"a": "x", "b": 5})");
  const JSON zeroFirst = JSON::parse(R"({"a": 0, "b": 5})");
  EXPECT_EQ(H::pick(nullFirst, {"a", "b"}), 5);
  EXPECT_EQ(H::pick(textFirst, {"a", "b"}), 0);
  EXPECT_EQ(H::pick(zeroFirst, {"a", "b"}), 0);
  EXPECT_EQ(H::pick(nullFirst, {"c", "b"}), 5);
  EXPECT_EQ(H::pick(nullFirst, {"a", "c"}), 0);
  EXPECT_EQ(H::pick(JSON::array({5}), {"a"}), 0);
}

TEST(HarnessValuesTest, Texts) {
  EXPECT_EQ(H::text(JSON("  gpt-5 \x1f")), "gpt-5");
  EXPECT_EQ(H::text(JSON(" \t ")), std::nullopt);
  EXPECT_EQ(H::text(JSON(5)), std::nullopt);
  EXPECT_EQ(H::text(SQLValue(" x ")), "x");
  EXPECT_EQ(H::text(SQLValue(SQLValue::Blob{'h', 'i'})), "aGk=");
  EXPECT_EQ(H::text(SQLValue(5)), std::nullopt);
}

TEST(HarnessValuesTest, CostsRoundThroughTenDecimals) {
  const std::pair<JSON, std::optional<std::string>> cases[] = {
      {JSON(0), "0.0"},
      {JSON(5), "5.0"},
      {JSON(1000000), "1000000.0"},
      {JSON(1000000.5), std::nullopt},
      {JSON(-1), std::nullopt},
      {JSON(-0.0), "-0.0"},
      {JSON("0.5"), std::nullopt},
      {JSON(true), std::nullopt},
      {JSON(infinity), std::nullopt},
      {JSON(0.1 + 0.2), "0.3"},
      {JSON(0.00001), "1e-05"},
      {JSON(1e-11), "0.0"},
      // Nine and ten decimals stay; the eleventh rounds.
      {JSON(0.123456789), "0.123456789"},
      {JSON(0.1234567891), "0.1234567891"},
      {JSON(1.23456789012), "1.2345678901"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(H::cost(value), expected) << value.pythonText(std::nullopt);
  EXPECT_EQ(H::cost(SQLValue(2)), "2.0");
  EXPECT_EQ(H::cost(SQLValue("2")), std::nullopt);
}

TEST(HarnessValuesTest, MillisTellSecondsFromMilliseconds) {
  const std::pair<JSON, std::optional<std::int64_t>> cases[] = {
      {JSON(1700000000), 1700000000000},
      {JSON(1700000000000LL), 1700000000000},
      {JSON(0), std::nullopt},
      {JSON(-1), std::nullopt},
      {JSON(1), 1000},
      // 10^11 is the first value taken as milliseconds.
      {JSON(99999999999LL), 99999999999000},
      {JSON(100000000000LL), 100000000000},
      {JSON(100000000000000LL), 100000000000000},
      {JSON(100000000000001LL), std::nullopt},
      {JSON(1.5), 1500},
      {JSON(0.0), std::nullopt},
      {JSON(1e14), 100000000000000},
      {JSON(1e14 + 2), std::nullopt},
      {JSON(infinity), std::nullopt},
      {JSON(" 12.5 "), 12500},
      {JSON("1700000000000"), 1700000000000},
      {JSON("12."), std::nullopt},
      {JSON(""), std::nullopt},
      {JSON("2024-05-01 10:00:00Z"), 1714557600000},
      {JSON("2024-05-01T12:00:00+02:00"), 1714557600000},
      {JSON("2024-05-01"), 1714521600000},
      {JSON("2024-05-01T10:00:00.123Z"), 1714557600123},
      {JSON("2024-05-01T10:00:00.123456Z"), 1714557600123},
      {JSON("2024-05-01T10:00:00.1234567Z"), std::nullopt},
      {JSON("yesterday"), std::nullopt},
      {JSON(true), std::nullopt},
      {JSON(nullptr), std::nullopt},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(H::millis(value), expected) << value.pythonText(std::nullopt);
  EXPECT_EQ(H::millis(SQLValue(1700000000)), 1700000000000);
  EXPECT_EQ(H::millis(SQLValue("2024-05-01")), 1714521600000);
}

TEST(HarnessValuesTest, LiteralTexts) {
  const std::pair<JSON, std::string> cases[] = {
      {JSON::parse(R"({"a": [1, 2.5, true, null, "x"]})"), "{'a': [1, 2.5, True, None, 'x']}"},
      {JSON("both ' and \""), R"('both \' and "')"},
      {JSON("it's"), R"("it's")"},
      {JSON("tab\tcr\r\nbell\x07\x7f\\ é 😀"), R"('tab\tcr\r\nbell\x07\x7f\\ é 😀')"},
      {JSON::array({JSON(infinity), JSON(-infinity), JSON(std::nan("")), JSON(1e20), JSON(-3)}),
       "[inf, -inf, NaN, 1e+20, -3]"},
      {JSON::array(), "[]"},
      {JSON::object(), "{}"},
      {JSON::object({{"k'", false}}), R"({"k'": False})"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(H::literalText(value), expected);
  EXPECT_EQ(H::stringText(JSON("a'b")), "a'b");
  EXPECT_EQ(H::stringText(JSON(2)), "2");
}

TEST(HarnessValuesTest, ValueTextsOfSQLValues) {
  EXPECT_EQ(AgentLogs::valueText(SQLValue(-12)), "-12");
  EXPECT_EQ(AgentLogs::valueText(SQLValue(2.0)), "2.0");
  EXPECT_EQ(AgentLogs::valueText(SQLValue("msg_1")), "msg_1");
  EXPECT_EQ(AgentLogs::valueText(SQLValue()), "None");
  EXPECT_EQ(AgentLogs::valueText(SQLValue(SQLValue::Blob{'a', 0, 0xff})), R"(b'\x61\x00\xff')");
}

TEST(HarnessValuesTest, SortedKeysAtEveryDepthAndStable) {
  JSON::Object members = {{"b", JSON::parse(R"({"z": 1, "a": 2})")}, {"a", 0}, {"B", 3}, {"a", 4}};
  const JSON value = JSON::array({JSON(std::move(members))});
  EXPECT_EQ(H::sortedKeys(value).pythonText(std::nullopt), R"([{"B": 3, "a": 0, "a": 4, "b": {"a": 2, "z": 1}}])");
  EXPECT_EQ(H::sortedKeys(JSON("x")), JSON("x"));
}

// The constants are Python's json.dumps(..., ensure_ascii=True) of the sorted
// array, then SHA-1, computed once.
TEST(HarnessValuesTest, DigestsMatchPython) {
  const std::pair<std::vector<JSON>, std::string> cases[] = {
      {{JSON("x"), JSON(1)}, "bb28a4bd11b711bd33f3"},
      {{JSON::parse(R"({"b": [1, {"z": null, "a": true}], "a": 2.5})")}, "7fa067e3ed93a934cfd3"},
      {{JSON::parse(R"({"a": 2.5, "b": [1, {"a": true, "z": null}]})")}, "7fa067e3ed93a934cfd3"},
      {{JSON("héllo wörld"), JSON("日本")}, "ffa72dfadefce03f399b"},
      {{JSON("😀 \x7f\x01")}, "ee1e0d9400ed861077a8"},
      {{JSON::parse(R"({"é": 1, "e": 2, "z": 3, "Z": 4})")}, "d5101f03e8026450d416"},
      {{JSON(1e-05), JSON(1e20), JSON(-0.0), JSON(12.0)}, "3c8f120fedf5e34eab1d"},
  };
  for (const auto& [values, expected] : cases) EXPECT_EQ(H::digest(values), expected) << expected;
}

TEST(HarnessValuesTest, PrefixesAndSuffixes) {
  EXPECT_EQ(H::prefixed("OpenAI", "gpt-5"), "openai/gpt-5");
  EXPECT_EQ(H::prefixed("OpenAI", "openai/gpt-5"), "openai/gpt-5");
  EXPECT_EQ(H::prefixed("OpenAI", "gpt-5", {"openai"}), "gpt-5");
  EXPECT_EQ(H::prefixed("", "gpt-5"), "gpt-5");
  EXPECT_EQ(H::prefixed(std::nullopt, "gpt-5"), "gpt-5");
  EXPECT_EQ(H::prefixed("openai", ""), "");
  EXPECT_EQ(H::prefixed("openai", std::nullopt), std::nullopt);
  EXPECT_EQ(H::stripSuffixes("model-thinking-high", {"-high", "-thinking-high"}), "model-thinking");
  EXPECT_EQ(H::stripSuffixes("model", {"-high"}), "model");
  EXPECT_EQ(H::stripSuffixes(std::nullopt, {"-high"}), std::nullopt);
}

std::string rowText(const std::optional<ImportItem>& item) {
  return item ? item->toJSON()["entry"].pythonText(std::nullopt) : "none";
}

TEST(HarnessValuesTest, UsageRows) {
  H::Call call{.key = "k1", .at = 1000, .model = "m", .folder = "relative", .branch = "feat/ABC-12-x"};
  call.counts = {10, 2, 1, 5};
  EXPECT_EQ(rowText(H::usage("amp", call)),
            R"({"at": 1000, "branch": "feat/ABC-12-x", "cache_write": 1, "cached": 2, "folder": null, )"
            R"("id": "harness:amp:k1", "input": 10, "kind": "usage", "model": "m", "output": 5, "prompt_tokens": 13, )"
            R"("provider": "amp", "reasoning": 0, "recorded_usd": null, "session": null, "task": "ABC-12"})");

  // The agent's total wins: what it holds beyond the counts is output and reasoning.
  H::Call totalled{.key = "k", .at = 1, .counts = {10, 0, 0, 5}, .total = 20};
  const auto withTotal = H::usage("amp", totalled)->toJSON()["entry"];
  EXPECT_EQ(withTotal["output"], JSON(10));
  EXPECT_EQ(withTotal["reasoning"], JSON(5));
  EXPECT_EQ(withTotal["model"], JSON("unknown"));
  totalled.total = 14;
  EXPECT_EQ(H::usage("amp", totalled)->toJSON()["entry"]["output"], JSON(5));

  H::Call costOnly{.key = "k", .at = 1, .session = SQLValue("s"), .recorded = "0.5"};
  const auto onlyCost = H::usage("amp", costOnly)->toJSON()["entry"];
  EXPECT_EQ(onlyCost["recorded_usd"], JSON("0.5"));
  EXPECT_EQ(onlyCost["session"], JSON("s"));
  EXPECT_FALSE(H::hasTokens(*H::usage("amp", costOnly)));
  costOnly.recorded.reset();
  EXPECT_EQ(H::usage("amp", costOnly), std::nullopt);
  call.at.reset();
  EXPECT_EQ(H::usage("amp", call), std::nullopt);

  H::Call extraOnly{.key = "k", .at = 1, .reasoning = 2, .extra = 3};
  const auto extra = H::usage("amp", extraOnly);
  ASSERT_TRUE(extra);
  EXPECT_TRUE(H::hasTokens(*extra));
  EXPECT_EQ(extra->toJSON()["entry"]["reasoning"], JSON(3));
  EXPECT_FALSE(H::hasTokens(ImportItem::remove("x")));
}

TEST(HarnessValuesTest, SmallHelpers) {
  EXPECT_EQ(H::countsJSON({{"b", 1}, {"a", 2}, {"b", 3}}).pythonText(std::nullopt), R"({"b": 1, "a": 2, "b": 3})");
  EXPECT_EQ(H::session("s"), SQLValue("s"));
  EXPECT_TRUE(H::session(std::nullopt).isNull());
  EXPECT_EQ(H::obj(JSON(3)), JSON::object());
  EXPECT_EQ(H::mtime("/nonexistent/file"), std::nullopt);
}

}  // namespace
}  // namespace pendrel
