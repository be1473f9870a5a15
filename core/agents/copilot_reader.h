// Harnesses: the GitHub Copilot CLI event reader: per-call usage records, and shutdown totals for what no call covers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/agents/harness_values.h"
#include "core/agents/import.h"
#include "core/engine/base/json.h"

namespace pendrel::Harnesses {

// A number as the log gives it: an integer stays one, a bool is 1 or 0.
struct Number {
  std::variant<std::int64_t, double> value;

  // Nothing for values that are not numbers or bools.
  static std::optional<Number> from(const JSON& json);
  double asDouble() const;
  // An integer when both are integers (a double past the integer range), else a double.
  Number minus(const Number& other) const;
  // The integer 0 below zero, else the value.
  Number atLeastZero() const;
};

// Nano AI units in US dollars as a cost text; nothing without a number.
std::optional<std::string> creditsUSD(const std::optional<Number>& nano);
// The counts of a usage object (cache reads and writes taken out of the input) and its reasoning.
std::pair<H::Counts, std::int64_t> copilotCounts(const JSON& usage);
// The call rows in file order, then the shutdown rows in file order.
std::vector<ImportItem> copilotEntries(const std::string& path, ImportStats& stats);
// The same rows handed to the sink: each call row as it is read, the shutdown rows at the end.
void copilotEntriesTo(const std::string& path, ImportStats& stats, const ItemSink& sink);

}  // namespace pendrel::Harnesses
