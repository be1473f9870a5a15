// DiaryClock: the workday clock that turns instants into workdays and workdays into windows, and "HH:mm" cutoffs.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/diary/diary_window.h"
#include "core/engine/base/day.h"
#include "core/engine/base/time_zones.h"

namespace pendrel {

// A workday runs from one daily cutoff to the next in the diary's zone. With
// a cutoff before 12:00 it is named by the calendar day it starts on, from
// 12:00 on by the day it ends on. Instants are Unix milliseconds.
struct DiaryClock {
  static constexpr std::int64_t defaultCutoff = 300;

  TimeZone zone;
  // Minutes after local midnight, 0 to 1439; not checked here.
  std::int64_t cutoff = defaultCutoff;

  // Exactly five ASCII bytes "HH:mm"; else EngineError::invalid "Use a time
  // in HH:mm format.", or "Use a valid 24-hour time." past 23:59.
  static std::int64_t minutes(std::string_view text);
  // "HH:mm" with leading zeros: 300 gives "05:00".
  static std::string label(std::int64_t minutes);
  // A platform instant as Unix milliseconds, rounded toward the past.
  static std::int64_t millis(std::chrono::system_clock::time_point instant);
  static std::chrono::system_clock::time_point date(std::int64_t millis);

  // True from a cutoff of 12:00 on: workdays are named by their end day.
  bool namesByEnd() const { return cutoff > 719; }
  Day calendarDay(std::int64_t millis) const;
  // The instant of a local time on a calendar day: a time that a clock
  // change skips gives the first instant after the gap, a repeated time its
  // first occurrence.
  std::int64_t instant(const Day& day, std::int64_t minutes) const;
  // The workday that holds the instant; the cutoff instant itself begins one.
  Day workday(std::int64_t millis) const;
  // From the cutoff on the start day to the cutoff on the next calendar day,
  // so 23 or 25 hours long across a one-hour clock change.
  DiaryWindow window(const Day& workday) const;
  // The calendar day on which the workday ends.
  Day endDay(const Day& workday) const { return namesByEnd() ? workday : workday.adding(1); }

  friend bool operator==(const DiaryClock&, const DiaryClock&) = default;
};

}  // namespace pendrel
