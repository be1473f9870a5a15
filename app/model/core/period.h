// Periods the windows show, and the concrete range of days each covers in a zone at a moment.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/day.h"
#include "core/engine/base/values.h"

namespace pendrel {

// The days a period covers, as the grammar's --start and --end take them
// (end exclusive), and the zone identifier they were computed for, exactly
// as it was given.
struct LedgerRange {
  std::string start;
  std::string endExclusive;
  std::string timezone;

  // "--start", start, "--end", endExclusive: the zone is never passed.
  std::vector<std::string> arguments() const { return {"--start", start, "--end", endExclusive}; }
  // Whether a built snapshot (anything with these three fields) covers this range.
  template <class Shown>
  bool matches(const Shown& shown) const {
    return shown.start == start && shown.endExclusive == endExclusive && shown.timezone == timezone;
  }

  friend bool operator==(const LedgerRange&, const LedgerRange&) = default;
};

// A period named independently of the calendar: a preset, or a custom range
// of days with both ends included.
struct Period {
  enum class Kind { custom, week, month, lastWeek, lastMonth, quarter, last12Months };

  Kind kind = Kind::week;
  // Only a custom period's days count; presets ignore them.
  Day first;
  Day last;

  // A preset, or a custom period whose days are set afterwards.
  constexpr Period(Kind kind = Kind::week) : kind(kind) {}
  static Period custom(Day first, Day last) {
    Period period(Kind::custom);
    period.first = first;
    period.last = last;
    return period;
  }
  // The six presets, in the order of the period menu and of warming.
  static const std::array<Period, 6>& presets();

  // The snapshot cache's name for the period; every custom range shares one.
  std::string cacheSlot() const;
  // The period menu's text; only the quarter's depends on the day.
  std::string title(std::string_view timezone, std::int64_t now = Values::nowMillis()) const;
  // The days the period covers on the day that contains `now` (Unix
  // milliseconds) in the zone. An identifier the zone database does not know
  // is computed in the system's zone but kept in the range as given.
  LedgerRange range(std::string_view timezone, std::int64_t now = Values::nowMillis()) const;

  friend bool operator==(const Period& a, const Period& b) {
    return a.kind == b.kind && (a.kind != Kind::custom || (a.first == b.first && a.last == b.last));
  }
};

}  // namespace pendrel

template <>
struct std::hash<pendrel::Period> {
  std::size_t operator()(const pendrel::Period& period) const noexcept {
    std::size_t seed = static_cast<std::size_t>(period.kind);
    if (period.kind == pendrel::Period::Kind::custom) {
      for (const pendrel::Day& day : {period.first, period.last}) seed = seed * 31 + std::hash<pendrel::Day>()(day);
    }
    return seed;
  }
};
