// ReportRange: the report period kept in a client's options, and the days it covers at a given moment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/engine/base/json.h"

namespace pendrel {

// First day and exclusive end day, both "yyyy-MM-dd".
struct DayBounds {
  std::string start;
  std::string endExclusive;
  friend bool operator==(const DayBounds&, const DayBounds&) = default;
};

struct ReportRange {
  // In declaration order; weeks run Monday to Sunday.
  enum class Kind { thisMonth, lastMonth, thisWeek, lastWeek, custom };

  Kind kind = Kind::lastMonth;
  // Only for custom: the first and the last day (inclusive), as written.
  std::string start;
  std::string end;

  ReportRange() = default;
  // One of the presets.
  ReportRange(Kind kind) : kind(kind) {}
  static ReportRange custom(std::string start, std::string end);

  // The days of the period on the day `now` (Unix milliseconds) falls on in
  // the zone named `timezone` (UTC when it names no zone). A custom start is
  // passed on as stored; its end is moved on by one day.
  DayBounds bounds(std::string_view timezone, std::int64_t now) const;

  // One key, the case name, holding {} or, for custom, {"start": …, "end": …}.
  JSON toJSON() const;
  // Throws DecodingError "Invalid number of keys found, expected one." unless
  // exactly one key is a case name (other keys are not counted), and the
  // usual DecodingError when its value is not an object or a custom start or
  // end is missing or not a text.
  static ReportRange fromJSON(const JSON& json);

  // By case, and for custom by both days as written.
  friend bool operator==(const ReportRange& a, const ReportRange& b) {
    return a.kind == b.kind && (a.kind != Kind::custom || (a.start == b.start && a.end == b.end));
  }
};

}  // namespace pendrel
