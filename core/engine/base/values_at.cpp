// Values: instant texts by the whole ISO grammar, and the fixed forms read at fixed places.
#include "core/engine/base/values_at.h"

#include <cmath>

#include "core/engine/base/day.h"
#include "core/engine/base/iso_scan.h"

namespace pendrel::Values {
namespace {

constexpr std::int64_t secondsPerDay = 86400;
// Day{1970, 1, 1}.ordinal().
constexpr std::int64_t unixEpochOrdinal = 719163;

std::optional<std::int64_t> digitsValue(const std::optional<std::string_view>& group) {
  if (!group) return std::nullopt;
  std::int64_t value = 0;
  for (char c : *group) value = value * 10 + (c - '0');
  return value;
}

// The number the `count` bytes at `text` spell in ASCII digits; -1 when one
// is not a digit. Every byte takes the same steps, with no branch per byte.
template <int count>
std::int64_t digitsAt(const char* text) {
  std::int64_t value = 0;
  bool digits = true;
  for (int i = 0; i < count; ++i) {
    const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
    digits = digits && digit < 10;
    value = value * 10 + digit;
  }
  return digits ? value : -1;
}

}  // namespace

std::optional<std::int64_t> instantMillis(std::int64_t seconds, std::int64_t micros) {
  if (seconds < firstSecond || seconds > lastSecond) return std::nullopt;
  // Double arithmetic on purpose: it decides how a fraction of a millisecond
  // truncates (00:00:01.001Z reads as 1000, not 1001).
  const double exact = static_cast<double>(seconds * 1000000 + micros);
  return static_cast<std::int64_t>(std::trunc(exact / 1000000.0 * 1000.0));
}

std::optional<std::int64_t> scannedAt(std::string_view text, const TimeZone& zone) {
  const auto groups = IsoScan::parts(text);
  if (!groups) return std::nullopt;
  const auto& offsetText = (*groups)[8];
  if (offsetText && !(*groups)[4]) return std::nullopt;
  const DateTime local{*digitsValue((*groups)[1]),        *digitsValue((*groups)[2]),
                       *digitsValue((*groups)[3]),        digitsValue((*groups)[4]).value_or(0),
                       digitsValue((*groups)[5]).value_or(0), digitsValue((*groups)[6]).value_or(0)};
  if (local.month < 1 || local.month > 12 || local.day < 1 || local.hour >= 24 || local.minute >= 60 ||
      local.second >= 60) {
    return std::nullopt;
  }
  std::int64_t offset = 0;
  if (offsetText && *offsetText != "Z") {
    const std::string_view o = *offsetText;
    const std::int64_t hours = digitsValue(o.substr(1, 2)).value();
    const std::int64_t minutes = digitsValue(o.substr(4, 2)).value();
    const std::int64_t seconds = o.size() > 6 ? digitsValue(o.substr(7, 2)).value() : 0;
    if (hours >= 24 || minutes > 59) return std::nullopt;
    offset = (o[0] == '-' ? -1 : 1) * (hours * 3600 + minutes * 60 + seconds);
  }
  if (!Day{local.year, local.month, local.day}.isValid()) return std::nullopt;
  const TimeZone& calendarZone = offsetText ? TimeZone::utc() : zone;
  const std::int64_t seconds = TimeZones::calendar(calendarZone).seconds(local) - offset;
  // The fraction in microseconds: three digits are milliseconds.
  std::int64_t micros = digitsValue((*groups)[7]).value_or(0);
  if ((*groups)[7] && (*groups)[7]->size() == 3) micros *= 1000;
  return instantMillis(seconds, micros);
}

std::optional<std::int64_t> fixedAt(std::string_view text) {
  // The length tells the form: the fraction's digits and whether "Z" ends it.
  int fraction = 0;
  bool zulu = true;
  switch (text.size()) {
    case 20: break;
    case 24: fraction = 3; break;
    case 27: fraction = 6; break;
    case 25: zulu = false; break;
    case 29: fraction = 3, zulu = false; break;
    case 32: fraction = 6, zulu = false; break;
    default: return std::nullopt;
  }
  const char* p = text.data();
  if (p[4] != '-' || p[7] != '-' || (p[10] != 'T' && p[10] != ' ') || p[13] != ':' || p[16] != ':' ||
      (fraction != 0 && p[19] != '.')) {
    return std::nullopt;
  }
  const std::int64_t year = digitsAt<4>(p);
  const std::int64_t month = digitsAt<2>(p + 5);
  const std::int64_t day = digitsAt<2>(p + 8);
  const std::int64_t hour = digitsAt<2>(p + 11);
  const std::int64_t minute = digitsAt<2>(p + 14);
  const std::int64_t second = digitsAt<2>(p + 17);
  // Three digits are milliseconds.
  const std::int64_t micros = fraction == 0 ? 0 : fraction == 3 ? digitsAt<3>(p + 20) * 1000 : digitsAt<6>(p + 20);
  const char* zone = p + 19 + (fraction == 0 ? 0 : fraction + 1);
  std::int64_t offsetHours = 0;
  std::int64_t offsetMinutes = 0;
  if (zulu) {
    if (*zone != 'Z') return std::nullopt;
  } else {
    if ((*zone != '+' && *zone != '-') || zone[3] != ':') return std::nullopt;
    offsetHours = digitsAt<2>(zone + 1);
    offsetMinutes = digitsAt<2>(zone + 4);
  }
  // Each is -1 when not all digits.
  if ((year | month | day | hour | minute | second | micros | offsetHours | offsetMinutes) < 0) return std::nullopt;
  const Day date{year, month, day};
  if (hour >= 24 || minute >= 60 || second >= 60 || offsetHours >= 24 || offsetMinutes >= 60 || !date.isValid()) {
    return std::nullopt;
  }
  const std::int64_t offset = (*zone == '-' ? -1 : 1) * (offsetHours * 3600 + offsetMinutes * 60);
  const std::int64_t seconds =
      (date.ordinal() - unixEpochOrdinal) * secondsPerDay + hour * 3600 + minute * 60 + second - offset;
  return instantMillis(seconds, micros);
}

}  // namespace pendrel::Values
