// The report rows document: defaults of every table, the decimal rule, the key conversion and the derived values.
#include "app/ui/reports/core/report_data.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

PyDecimal decimal(std::string_view text) { return *PyDecimal::fromText(text); }

// The decoder's message for the document, or "" when it decodes.
std::string failure(std::string_view document) {
  try {
    ReportData::decode(document);
  } catch (const DecodingError& error) {
    return error.what();
  }
  return "";
}

// A row of the three required members, the rest at their defaults.
ReportRow bare(std::string id, std::string who, std::string date) {
  ReportRow out;
  out.id = std::move(id);
  out.who = std::move(who);
  out.date = std::move(date);
  return out;
}

ReportRow row(std::string_view members) {
  const ReportData data = ReportData::decode(R"({"start":"2024-03-01","end_exclusive":"2024-04-01","rows":[{"id":"you:1","who":"you","date":"2024-03-04")" +
                                             std::string(members) + "}]}");
  return data.rows.at(0);
}

TEST(ReportData, OnlyTheDaysGiveEveryDefault) {
  const ReportData data = ReportData::decode(R"({"start":"2024-03-01","end_exclusive":"2024-04-01"})");
  ReportData expected;
  expected.start = "2024-03-01";
  expected.endExclusive = "2024-04-01";
  EXPECT_EQ(data, expected);
  EXPECT_EQ(data.timezone, "UTC");
  EXPECT_EQ(data.currency, "EUR");
  EXPECT_FALSE(data.usdExchangeRate || data.needsExchangeRate || data.missingHumanRate || data.client || data.projects);
  EXPECT_TRUE(data.rows.empty() && data.adjustments.empty());
  // Null counts as absent; an empty text stays as it is.
  const ReportData nulls = ReportData::decode(
      R"({"start":"a","end_exclusive":"b","timezone":null,"currency":null,"rows":null,"adjustments":null,"projects":null})");
  EXPECT_EQ(nulls.timezone, "UTC");
  EXPECT_EQ(nulls.currency, "EUR");
  const ReportData empty = ReportData::decode(R"({"start":"a","end_exclusive":"b","timezone":"","currency":""})");
  EXPECT_EQ(empty.timezone, "");
  EXPECT_EQ(empty.currency, "");
}

TEST(ReportData, AWholeDocumentWithEveryKey) {
  const ReportData data = ReportData::decode(R"({
    "start": "2024-03-01", "end_exclusive": "2024-04-01", "timezone": "Europe/Rome", "currency": "CHF",
    "usd_exchange_rate": "0.92", "needs_exchange_rate": true, "missing_human_rate": true, "client": "Acme",
    "projects": ["Web", "Web"], "billing": {"total": "1.00"}, "unknown": [1],
    "rows": [{"id": "agent:1", "who": "agent", "date": "2024-03-04", "started_at": 1709546400000,
              "ended_at": 1709551800000, "client": "Acme", "project": "Web", "project_kind": "billable",
              "task": "Login", "tags": ["a", "b"], "description": "Fix", "provider": "codex",
              "models": ["gpt-5"], "thread": "t1", "millis": 3600000, "billed_millis": 1800000,
              "tokens": {"input": 1, "cached": 2, "cache_write": 3, "output": 4}, "api_usd": "1.234567",
              "tokens_without_api_price": 9, "agent_mode": "usage", "rate": "80.00", "time_amount": "1.00",
              "usage_amount": "1.15", "amount": "2.15", "reimbursable": true, "extra": {"x": 1}}],
    "adjustments": [{"client": "Acme", "kind": "monthly_cap", "monthly_cap": "500.00", "amount": "-120.00"}]
  })");
  EXPECT_EQ(data.timezone, "Europe/Rome");
  EXPECT_EQ(data.currency, "CHF");
  EXPECT_EQ(data.usdExchangeRate, decimal("0.92"));
  EXPECT_TRUE(data.needsExchangeRate && data.missingHumanRate);
  EXPECT_EQ(data.client, "Acme");
  EXPECT_EQ(data.projects, (std::vector<std::string>{"Web", "Web"}));
  const ReportRow expected{"agent:1", "agent", "2024-03-04", 1709546400000, 1709551800000, "Acme", "Web", "billable",
                           "Login", {"a", "b"}, "Fix", "codex", {"gpt-5"}, "t1", 3600000, 1800000, {1, 2, 3, 4},
                           decimal("1.234567"), 9, "usage", decimal("80"), decimal("1"), decimal("1.15"),
                           decimal("2.15"), true};
  ASSERT_EQ(data.rows.size(), 1u);
  EXPECT_EQ(data.rows[0], expected);
  EXPECT_EQ(data.rows[0].apiUsd->plain(), "1.234567");
  EXPECT_EQ(data.adjustments, (std::vector<ReportAdjustment>{{"Acme", "monthly_cap", decimal("500"), decimal("-120")}}));
}

TEST(ReportData, ARowOfTheRequiredKeysAlone) {
  EXPECT_EQ(row(""), bare("you:1", "you", "2024-03-04"));
  const ReportRow nulls = row(R"(,"tags":null,"description":null,"millis":null,"tokens":null,"reimbursable":null)");
  EXPECT_EQ(nulls, bare("you:1", "you", "2024-03-04"));
}

TEST(ReportData, RequiredKeysAndWrongTypesFailTheWholeDocument) {
  const char* documents[] = {
      R"({"end_exclusive":"b"})",
      R"({"start":"a"})",
      R"({"start":"a","end_exclusive":null})",
      R"({"start":1,"end_exclusive":"b"})",
      R"({"start":"a","end_exclusive":"b","rows":[{"id":"x","who":"you"}]})",
      R"({"start":"a","end_exclusive":"b","rows":[{"who":"you","date":"d"}]})",
      R"({"start":"a","end_exclusive":"b","rows":[{"id":"x","date":"d"}]})",
      R"({"start":"a","end_exclusive":"b","rows":[{"id":"x","who":"you","date":"d","tags":"x"}]})",
      R"({"start":"a","end_exclusive":"b","rows":[{"id":"x","who":"you","date":"d","millis":"5"}]})",
      R"({"start":"a","end_exclusive":"b","rows":[{"id":"x","who":"you","date":"d","tokens":{"input":"1"}}]})",
      R"({"start":"a","end_exclusive":"b","timezone":5})",
      R"({"start":"a","end_exclusive":"b","needs_exchange_rate":"yes"})",
      R"({"start":"a","end_exclusive":"b","rows":{}})",
      R"({"start":"a","end_exclusive":"b","adjustments":[{"client":7}]})",
      R"(["start"])",
      R"({"start":"a",)",
  };
  for (const char* document : documents) EXPECT_NE(failure(document), "") << document;
}

TEST(ReportData, TheDecimalRule) {
  struct Case {
    std::string value;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {R"(" \t12.50\t ")", "12.50"},
      {"12.5", "12.5"},
      {"0.1", "0.1"},
      {"12", "12"},
      {"-3", "-3"},
      {"1e2", "100.0"},
      {R"("-120.00")", "-120.00"},
      {R"("+1.5")", "1.5"},
      {R"(".5")", "0.5"},
      {R"("1.5")", "1.5"},
      {R"("\u00a012\u00a0")", "12"},
      {R"("")", std::nullopt},
      {R"("  \t ")", std::nullopt},
      {"null", std::nullopt},
  };
  for (const Case& item : cases) {
    const ReportRow result = row(R"(,"rate":)" + item.value);
    EXPECT_EQ(result.rate.has_value(), item.expected.has_value()) << item.value;
    if (result.rate && item.expected) {
      EXPECT_EQ(result.rate->plain(), *item.expected) << item.value;
    }
  }
  EXPECT_EQ(row("").rate, std::nullopt);
}

TEST(ReportData, ADecimalTextThatDoesNotParseNamesTheTextAsReceived) {
  const std::string base = R"({"start":"a","end_exclusive":"b","rows":[{"id":"x","who":"you","date":"d","rate":)";
  const std::pair<std::string, std::string> cases[] = {
      {R"("abc")", "Expected a decimal string, found abc"},
      {R"(" 1,5 ")", "Expected a decimal string, found  1,5 "},
      {R"("12\n")", "Expected a decimal string, found 12\n"},
      {R"("1e3")", "Expected a decimal string, found 1e3"},
      {R"("1.2.3")", "Expected a decimal string, found 1.2.3"},
      {R"("-")", "Expected a decimal string, found -"},
      {R"("12 EUR")", "Expected a decimal string, found 12 EUR"},
  };
  for (const auto& [value, message] : cases) EXPECT_EQ(failure(base + value + "}]}"), message);
  for (const char* value : {"true", "[1]", R"({"a":1})"}) {
    const std::string message = failure(base + value + "}]}");
    EXPECT_NE(message.find("rows[0].rate"), std::string::npos) << message;
  }
  EXPECT_EQ(failure(R"({"start":"a","end_exclusive":"b","usd_exchange_rate":"x"})"), "Expected a decimal string, found x");
}

TEST(ReportData, AdjustmentDefaults) {
  const ReportData data = ReportData::decode(R"({"start":"a","end_exclusive":"b","adjustments":[{},{"amount":null}]})");
  const ReportAdjustment expected{"", "monthly_cap", std::nullopt, PyDecimal::zero()};
  EXPECT_EQ(data.adjustments, (std::vector<ReportAdjustment>{expected, expected}));
}

TEST(ReportData, TokensDefaultToZeroAndAddUp) {
  const ReportRow result = row(R"(,"tokens":{"input":10})");
  EXPECT_EQ(result.tokens, (ReportTokens{10, 0, 0, 0}));
  EXPECT_EQ(result.tokens.total(), 10);
  EXPECT_EQ((ReportTokens{1, 2, 3, 4}).total(), 10);
  EXPECT_EQ((ReportTokens{1, 2, 3, 4}).toJSON().compactText(), R"({"input":1,"cached":2,"cache_write":3,"output":4})");
}

TEST(ReportData, KindAndBillableMatchExactly) {
  const std::pair<std::string, ReportRowKind> kinds[] = {{"you", ReportRowKind::you},
                                                         {"agent", ReportRowKind::agent},
                                                         {"expense", ReportRowKind::expense},
                                                         {"You", ReportRowKind::other},
                                                         {"AGENT", ReportRowKind::other},
                                                         {"", ReportRowKind::other},
                                                         {"robot", ReportRowKind::other}};
  for (const auto& [who, kind] : kinds) EXPECT_EQ(bare("x", who, "d").kind(), kind) << who;
  ReportRow row;
  EXPECT_FALSE(row.isBillable());
  for (const auto& [projectKind, billable] :
       {std::pair{"billable", true}, std::pair{"Billable", false}, std::pair{"internal", false}}) {
    row.projectKind = projectKind;
    EXPECT_EQ(row.isBillable(), billable) << projectKind;
  }
}

TEST(ReportData, AReportCountsTheBilledTime) {
  EXPECT_EQ(row(R"(,"millis":3600000,"billed_millis":1800000)").reportMillis(), 1'800'000);
}

TEST(ReportData, CamelCaseKeysMatchToo) {
  const ReportData data = ReportData::decode(
      R"({"start":"a","endExclusive":"b","usdExchangeRate":"1.1","rows":[{"id":"x","who":"you","date":"d","billedMillis":5,"tokens":{"cacheWrite":2}}]})");
  EXPECT_EQ(data.endExclusive, "b");
  EXPECT_EQ(data.usdExchangeRate, decimal("1.1"));
  EXPECT_EQ(data.rows.at(0).billedMillis, 5);
  EXPECT_EQ(data.rows.at(0).tokens.cacheWrite, 2);
  EXPECT_NE(failure(R"({"start":"a","EndExclusive":"b"})"), "");
}

}  // namespace
}  // namespace pendrel
