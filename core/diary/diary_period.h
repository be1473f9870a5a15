// DiaryPeriod: the calendar month, quarter or year a retrospective looks back on, with its key, label and order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/day.h"

namespace pendrel {

// Periods carry no zone: which day is today comes from the workday clock.
struct DiaryPeriod {
  enum class Kind { month, quarter, year };
  static constexpr std::array<Kind, 3> allKinds = {Kind::month, Kind::quarter, Kind::year};

  Kind kind = Kind::month;
  std::int64_t year = 1;
  // The month 1 to 12, the quarter 1 to 4, or 0 for a year; not checked here.
  std::int64_t index = 1;

  // "month", "quarter" or "year".
  static std::string_view rawValue(Kind kind);
  // The kind of an exact raw value.
  static std::optional<Kind> kindNamed(std::string_view rawValue);
  // 0, 1, 2: months before quarters before years among equal ends.
  static int order(Kind kind) { return static_cast<int>(kind); }

  // The period of the kind that holds the day.
  static DiaryPeriod containing(Kind kind, const Day& day);
  // Reads a key: "2026", "2026-Q4" or "2026-11" (a year of four characters,
  // at least 1; each number may carry a sign, so "+202" is the year 202);
  // else EngineError::invalid invalidMessage.
  static DiaryPeriod parse(std::string_view text);
  static constexpr std::string_view invalidMessage = "Use a period such as 2026-11, 2026-Q4 or 2026.";

  // "2026-03", "2026-Q4" or "2026".
  std::string key() const;
  // "Mar 2026", "Q4 2026" or "2026", the year not padded.
  std::string label() const;
  Day first() const;
  // The first day of the next period: the end is exclusive.
  Day end() const { return next().first(); }
  // The following period of the same kind.
  DiaryPeriod next() const;
  // A quarter's months, a year's quarters, a month's nothing; in calendar order.
  std::vector<DiaryPeriod> parts() const;
  bool contains(const Day& day) const { return first() <= day && day < end(); }

  friend bool operator==(const DiaryPeriod&, const DiaryPeriod&) = default;
  // The earlier end first; among equal ends the smaller kind. Periods with
  // equal ends and kinds are unordered.
  friend bool operator<(const DiaryPeriod& a, const DiaryPeriod& b);
};

}  // namespace pendrel
