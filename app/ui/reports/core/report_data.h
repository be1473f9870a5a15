// ReportData: the priced report rows of one period as the report-rows command prints them, read with defaults.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/decoding.h"
#include "core/engine/base/decimal.h"
#include "core/engine/base/json.h"

namespace pendrel {

// Token counts of one row; each is 0 when the document leaves it out.
struct ReportTokens {
  std::int64_t input = 0;
  std::int64_t cached = 0;
  std::int64_t cacheWrite = 0;
  std::int64_t output = 0;

  std::int64_t total() const { return input + cached + cacheWrite + output; }
  // All four counts, under the document's keys.
  JSON toJSON() const;
  friend bool operator==(const ReportTokens&, const ReportTokens&) = default;
};

enum class ReportRowKind { you, agent, expense, other };

// One priced row: human work, agent work and usage, or an expense.
struct ReportRow {
  std::string id;
  std::string who;
  std::string date;
  std::optional<std::int64_t> startedAt;
  std::optional<std::int64_t> endedAt;
  std::optional<std::string> client;
  std::optional<std::string> project;
  std::optional<std::string> projectKind;
  std::optional<std::string> task;
  std::vector<std::string> tags;
  std::string description;
  std::optional<std::string> provider;
  std::vector<std::string> models;
  std::optional<std::string> thread;
  std::int64_t millis = 0;
  std::int64_t billedMillis = 0;
  ReportTokens tokens;
  std::optional<PyDecimal> apiUsd;
  std::int64_t tokensWithoutApiPrice = 0;
  std::optional<std::string> agentMode;
  std::optional<PyDecimal> rate;
  std::optional<PyDecimal> timeAmount;
  std::optional<PyDecimal> usageAmount;
  std::optional<PyDecimal> amount;
  bool reimbursable = false;

  // By `who`, matched exactly, letter case included.
  ReportRowKind kind() const;
  // The project kind is exactly "billable".
  bool isBillable() const { return projectKind == "billable"; }
  // What a report counts for the row: the billed time, not the worked time.
  std::int64_t reportMillis() const { return billedMillis; }
  friend bool operator==(const ReportRow&, const ReportRow&) = default;
};

// One client's monthly-cap correction; the amount is negative for a reduction.
struct ReportAdjustment {
  std::string client;
  std::string kind = "monthly_cap";
  std::optional<PyDecimal> monthlyCap;
  PyDecimal amount;
  friend bool operator==(const ReportAdjustment&, const ReportAdjustment&) = default;
};

// The whole document of one report-rows call.
struct ReportData {
  std::string start;
  std::string endExclusive;
  std::string timezone = "UTC";
  std::string currency = "EUR";
  std::optional<PyDecimal> usdExchangeRate;
  bool needsExchangeRate = false;
  bool missingHumanRate = false;
  std::optional<std::string> client;
  std::optional<std::vector<std::string>> projects;
  std::vector<ReportRow> rows;
  std::vector<ReportAdjustment> adjustments;

  // Reads the command's output; keys are matched after snake-case conversion,
  // so camel-case keys match too. A missing required key, a value of the
  // wrong type or a decimal text that does not parse throws DecodingError and
  // gives nothing.
  static ReportData decode(std::string_view bytes);
  friend bool operator==(const ReportData&, const ReportData&) = default;
};

// The decimal rule of every amount, rate and exchange rate: a text has its
// blanks and tabs (not line breaks) trimmed, and is then none when empty, else
// optional sign, digits, optional point and digits, whatever the process
// locale; any other text throws DecodingError "Expected a decimal string,
// found " with the text as received. A JSON number is the decimal of its
// shortest round-trip text (0.1 is 0.1). Any other value is a type mismatch.
std::optional<PyDecimal> reportDecimal(const Decoding::Value& value);
// The decimal rule on a text: false when it is no decimal; else `out` is the
// decimal, or nothing for a blank text.
bool readDecimalText(std::string_view text, std::optional<PyDecimal>& out);

void read(const Decoding::Value& value, ReportTokens& out);
void read(const Decoding::Value& value, ReportRow& out);
void read(const Decoding::Value& value, ReportAdjustment& out);
void read(const Decoding::Value& value, ReportData& out);

}  // namespace pendrel
