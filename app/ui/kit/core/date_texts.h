// Date and time texts in one locale and zone: times, day words, dates, date intervals, weekday names and lists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/time_zones.h"

namespace pendrel {

// Made once for a locale (an ICU locale name: "en_US", "de_DE", "fr") and a
// zone, then asked for texts. Instants are Unix milliseconds, fractions kept.
// Wall times come from the system's zone database (TimeZone), ICU only
// writes them, so every view agrees with the ledger's calendar days.
//
// Copies share their formatters; any thread may use any copy (formatting is
// serialised inside). Skeletons are ICU date skeletons ("yMMMEd", "EEEdMMM",
// "dMMMy", "j"): the locale arranges the fields they name.
class DateTexts {
 public:
  DateTexts(std::string_view locale, TimeZone zone);

  const std::string& locale() const;
  const TimeZone& zone() const;

  // The locale's short time style: "9:12 AM" (en_US), "09:12" (de_DE).
  std::string shortTime(double millis) const;
  // "Today" or "Yesterday" when the instant lies in the calendar day of `now`
  // or the day before; otherwise the abbreviated weekday, day of the month and
  // abbreviated month in the locale's order ("Mon, Dec 8", "Mo., 8. Dez.").
  std::string dayWord(double millis, double now) const;
  // The locale's abbreviated (medium) date style: "Dec 8, 2025".
  std::string abbreviatedDate(double millis) const;
  // The abbreviated date and the short time: "Dec 8, 2025, 9:12 AM".
  std::string abbreviatedDateTime(double millis) const;
  // The instant written with the fields of an ICU skeleton.
  std::string formatted(double millis, std::string_view skeleton) const;
  // The interval from `start` to `end` (both included) with the fields of the
  // skeleton, shared fields written once: "Mar 10 – 16" for "dMMM".
  std::string interval(double start, double end, std::string_view skeleton) const;
  // A weekday's name, Monday 1 to Sunday 7: "Monday" or "Mon" (en_US).
  std::string weekdayName(int isoWeekday, bool abbreviated) const;
  // How far the instant lies from `now` in the largest whole unit, in words,
  // with named days where the locale has them: "5 minutes ago", "yesterday",
  // "now", "in 2 hours" (en_US).
  std::string relative(double millis, double now) const;
  // The same in numbers and short units: "5 min. ago", "in 2 hr.", "1 day ago".
  std::string shortRelative(double millis, double now) const;
  // The items joined as the locale joins a list of things that all hold, at
  // standard width: "A", "A and B", "A, B, and C" (en_US), "A, B und C" (de_DE).
  std::string conjunctionList(const std::vector<std::string>& items) const;

  // The calendar day of an instant as days since 1970-01-01 in the zone.
  std::int64_t dayNumber(double millis) const;
  bool sameDay(double a, double b) const { return dayNumber(a) == dayNumber(b); }

 private:
  struct Formatters;
  std::string relative(double millis, double now, bool shortUnits) const;
  std::string locale_;
  TimeZone zone_;
  std::shared_ptr<Formatters> formatters_;
};

}  // namespace pendrel
