// Values::instant: RFC 3339 instants in a zone.
#include "core/engine/base/instant.h"

#include <cstdio>
#include <cstdlib>

#include "core/engine/base/day.h"

namespace pendrel::Values {

std::string instantText(std::int64_t millis, const TimeZone& zone, bool milliseconds) {
  const DateTime local = TimeZones::calendar(zone).dateTime(millis);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld", static_cast<long long>(local.year),
                static_cast<long long>(local.month), static_cast<long long>(local.day),
                static_cast<long long>(local.hour), static_cast<long long>(local.minute),
                static_cast<long long>(local.second));
  std::string result = text;
  if (milliseconds) {
    std::snprintf(text, sizeof text, ".%03lld", static_cast<long long>(millis - floorDiv(millis, 1000) * 1000));
    result += text;
  }
  const std::int64_t offset = zone.offsetSeconds(floorDiv(millis, 1000));
  if (offset == 0) return result + "Z";
  const std::int64_t magnitude = std::llabs(offset);
  std::snprintf(text, sizeof text, "%c%02lld:%02lld", offset < 0 ? '-' : '+', static_cast<long long>(magnitude / 3600),
                static_cast<long long>(magnitude % 3600 / 60));
  result += text;
  if (magnitude % 60 != 0) {
    std::snprintf(text, sizeof text, ":%02lld", static_cast<long long>(magnitude % 60));
    result += text;
  }
  return result;
}

JSON instant(std::optional<std::int64_t> millis, const TimeZone& zone) {
  if (!millis) return nullptr;
  return instantText(*millis, zone);
}

}  // namespace pendrel::Values
