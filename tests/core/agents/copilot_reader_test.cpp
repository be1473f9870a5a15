// The Copilot CLI reader: a hand-made event log against its golden items, shutdown sequences, numbers and credits.
#include "core/agents/copilot_reader.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/core/agents/reader_golden.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

TEST(CopilotReaderTest, EventLogGivesItsGoldenItems) {
  ImportStats stats;
  const auto items = Harnesses::copilotEntries(
      std::string(PENDREL_FIXTURES_DIR) + "/agents/copilot/session-state/s-1/events.jsonl", stats);
  test::expectGoldenItems(test::printedItems(items), "copilot", "events");
  EXPECT_EQ(stats.ignoredLines, 1);
}

// (key, input, output, recorded cost) of each row.
using Row = std::tuple<std::string, std::int64_t, std::int64_t, std::optional<std::string>>;

std::vector<Row> rows(const std::vector<ImportItem>& items) {
  std::vector<Row> found;
  for (const ImportItem& item : items) {
    const auto& row = std::get<ImportItem::Entry>(item.value).row;
    found.emplace_back(*row.at("id").text(), *row.at("input").intValue(), *row.at("output").intValue(),
                       row.at("recorded_usd").stringValue());
  }
  return found;
}

TEST(CopilotReaderTest, ShutdownSequences) {
  const auto shutdown = [](const std::string& time, const std::string& metrics, const std::string& more = "") {
    return R"({"type": "session.shutdown", "timestamp": ")" + time + R"(", "data": {"modelMetrics": )" + metrics +
           more + "}}\n";
  };
  const auto call = [](const std::string& time) {
    return R"({"type": "session.usage_record", "id": "c", )" + time +
           R"("data": {"usage": {"model": "m", "inputTokens": 1, "outputTokens": 1}}})" "\n";
  };
  // The metrics of model "m" with these totals; a negative nano leaves "totalNanoAiu" out.
  const auto m = [](int input, int output, long long nano) {
    return R"({"m": {"usage": {"inputTokens": )" + std::to_string(input) + R"(, "outputTokens": )" +
           std::to_string(output) + "}" + (nano < 0 ? "" : R"(, "totalNanoAiu": )" + std::to_string(nano)) + "}}";
  };
  const std::string first = shutdown("2025-06-01T09:00:00Z", m(100, 10, 1000000000));
  const std::string grown = shutdown("2025-06-01T09:10:00Z", m(150, 10, 3000000000));
  const std::string same = shutdown("2025-06-01T09:20:00Z", m(150, 10, 3000000000));
  const std::string noCost = shutdown("2025-06-01T09:10:00Z", m(150, 10, -1));
  const std::string afterNoCost = shutdown("2025-06-01T09:20:00Z", m(160, 10, 5000000000));
  const std::string costOnly = shutdown("2025-06-01T09:20:00Z", m(150, 10, 4000000000));
  const std::string shrunk = shutdown("2025-06-01T09:20:00Z", m(20, 20, 1));
  const std::string watermarked =
      shutdown("2025-06-01T09:10:00Z", m(900, 0, -1), R"(, "usageAccountingWatermarks": {"x": 1})");
  const std::string emptyWatermark =
      shutdown("2025-06-01T09:10:00Z", m(900, 0, -1), R"(, "usageAccountingWatermarks": {})");
  const std::string noMetrics = shutdown("2025-06-01T09:10:00Z", "{}");
  const std::string k0 = "harness:copilot:shutdown:s:m:0";
  const std::string k1 = "harness:copilot:shutdown:s:m:1";
  const std::string k2 = "harness:copilot:shutdown:s:m:2";
  struct Case {
    const char* name;
    std::string log;
    std::vector<Row> expected;
  };
  const Case cases[] = {
      {"growing totals", first + grown + same, {{k0, 100, 10, "0.01"}, {k1, 50, 0, "0.02"}}},
      {"a missing total breaks the cost chain", first + noCost + afterNoCost,
       {{k0, 100, 10, "0.01"}, {k1, 50, 0, std::nullopt}, {k2, 10, 0, std::nullopt}}},
      {"cost growth alone", first + grown + costOnly, {{k0, 100, 10, "0.01"}, {k1, 50, 0, "0.02"}, {k2, 0, 0, "0.01"}}},
      {"shrinking totals", first + shrunk, {{k0, 100, 10, "0.01"}, {k1, 0, 10, "0.0"}}},
      {"watermarked shutdowns", watermarked + emptyWatermark, {{k1, 900, 0, std::nullopt}}},
      {"no model metrics", noMetrics, {}},
      {"shutdowns from the first call on are ignored",
       first + call(R"("timestamp": "2025-06-01T09:10:00Z", )") + grown,
       {{"harness:copilot:call:s:c", 1, 1, std::nullopt}, {k0, 100, 10, "0.01"}}},
      {"a call without a time ignores every shutdown", first + call(""), {}},
      {"a shutdown after a later call in the log but before it in time",
       call(R"("timestamp": "2025-06-01T09:05:00Z", )") + first,
       {{"harness:copilot:call:s:c", 1, 1, std::nullopt}, {k1, 100, 10, "0.01"}}},
      {"a call later in the log that is earlier in time ignores the shutdowns before it",
       first + grown + call(R"("timestamp": "2025-06-01T09:05:00Z", )"),
       {{"harness:copilot:call:s:c", 1, 1, std::nullopt}, {k0, 100, 10, "0.01"}}},
  };
  for (const Case& c : cases) {
    test::TempFolder folder;
    ImportStats stats;
    EXPECT_EQ(rows(Harnesses::copilotEntries(folder.write("s/events.jsonl", c.log), stats)), c.expected) << c.name;
  }
}

TEST(CopilotReaderTest, NumbersAndCredits) {
  struct Case {
    const char* json;
    std::optional<std::string> credits;
  };
  const Case cases[] = {
      {"2500000000", "0.025"}, {"2.5e9", "0.025"}, {"true", "0.0"}, {"false", "0.0"}, {"0", "0.0"},
      {"\"2500000000\"", std::nullopt}, {"null", std::nullopt}, {"-5", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Harnesses::creditsUSD(Harnesses::Number::from(JSON::parse(c.json))), c.credits) << c.json;
  }

  using Harnesses::Number;
  EXPECT_EQ(Number::from(JSON(true))->value, (std::variant<std::int64_t, double>(std::int64_t{1})));
  EXPECT_EQ(Number::from(JSON(false))->value, (std::variant<std::int64_t, double>(std::int64_t{0})));
  EXPECT_EQ(std::get<std::int64_t>(Number{std::int64_t{5}}.minus(Number{std::int64_t{7}}).atLeastZero().value), 0);
  EXPECT_EQ(std::get<std::int64_t>(Number{std::int64_t{7}}.minus(Number{std::int64_t{5}}).value), 2);
  EXPECT_EQ(std::get<double>(Number{7.5}.minus(Number{std::int64_t{5}}).value), 2.5);
  EXPECT_EQ(Number{std::int64_t{5}}.minus(Number{7.5}).atLeastZero().value,
            (std::variant<std::int64_t, double>(std::int64_t{0})));
  const Number lowest{std::numeric_limits<std::int64_t>::min()};
  EXPECT_TRUE(std::holds_alternative<double>(Number{std::int64_t{1}}.minus(lowest).value));
}

TEST(CopilotReaderTest, CallCounts) {
  const auto [counts, reasoning] = Harnesses::copilotCounts(JSON::parse(R"({"inputTokens": 1200,
      "cacheReadTokens": 1000, "cacheWriteTokens": 300, "outputTokens": 5, "reasoningTokens": 2})"));
  EXPECT_EQ(counts.array(), (std::array<std::int64_t, 4>{0, 1000, 300, 5}));
  EXPECT_EQ(reasoning, 2);
}

}  // namespace
}  // namespace pendrel
