// The workday clock's conversions and "HH:mm" texts.
#include "core/diary/diary_clock.h"

#include "core/engine/base/error.h"

namespace pendrel {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string twoDigits(std::int64_t value) {
  std::string text = value < 10 ? "0" : "";
  text += std::to_string(value);
  return text;
}

}  // namespace

std::int64_t DiaryClock::minutes(std::string_view text) {
  // Bytes, not characters: other scripts' digits must not pass.
  if (text.size() != 5 || !isDigit(text[0]) || !isDigit(text[1]) || text[2] != ':' || !isDigit(text[3]) ||
      !isDigit(text[4])) {
    throw EngineError::invalid("Use a time in HH:mm format.");
  }
  const int hours = (text[0] - '0') * 10 + (text[1] - '0');
  const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
  if (hours > 23 || minutes > 59) throw EngineError::invalid("Use a valid 24-hour time.");
  return hours * 60 + minutes;
}

std::string DiaryClock::label(std::int64_t minutes) { return twoDigits(minutes / 60) + ":" + twoDigits(minutes % 60); }

std::int64_t DiaryClock::millis(std::chrono::system_clock::time_point instant) {
  return std::chrono::floor<std::chrono::milliseconds>(instant.time_since_epoch()).count();
}

std::chrono::system_clock::time_point DiaryClock::date(std::int64_t millis) {
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(millis));
}

Day DiaryClock::calendarDay(std::int64_t millis) const { return Day::local(millis, zone); }

std::int64_t DiaryClock::instant(const Day& day, std::int64_t minutes) const {
  if (minutes == 0) return day.midnight(zone);
  return TimeZones::calendar(zone).seconds({day.year, day.month, day.day, minutes / 60, minutes % 60, 0}) * 1000;
}

Day DiaryClock::workday(std::int64_t millis) const {
  const Day day = calendarDay(millis);
  const bool beforeCutoff = millis < instant(day, cutoff);
  if (namesByEnd()) return beforeCutoff ? day : day.adding(1);
  return beforeCutoff ? day.adding(-1) : day;
}

DiaryWindow DiaryClock::window(const Day& workday) const {
  const Day startDay = namesByEnd() ? workday.adding(-1) : workday;
  return {instant(startDay, cutoff), instant(startDay.adding(1), cutoff), zone.identifier()};
}

}  // namespace pendrel
