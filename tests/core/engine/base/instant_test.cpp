// The RFC 3339 text of instants in zones, as agent tools and reviews show them.
#include "core/engine/base/instant.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

TEST(AgentValuesTest, InstantsInZones) {
  struct Case {
    std::optional<std::int64_t> millis;
    const char* zone;
    JSON text;
  };
  const Case cases[] = {
      {std::nullopt, "UTC", JSON()},
      {0, "UTC", "1970-01-01T00:00:00Z"},
      {1999, "UTC", "1970-01-01T00:00:01Z"},
      {-1, "UTC", "1969-12-31T23:59:59Z"},
      {0, "Europe/Berlin", "1970-01-01T01:00:00+01:00"},
      {1719835200000, "Europe/Berlin", "2024-07-01T14:00:00+02:00"},
      {0, "Asia/Kolkata", "1970-01-01T05:30:00+05:30"},
      {1704067200000, "America/St_Johns", "2023-12-31T20:30:00-03:30"},
      {1704067200000, "Europe/London", "2024-01-01T00:00:00Z"},
      {-2208988800000, "Europe/Amsterdam", "1900-01-01T00:19:32+00:19:32"},
      {-1577923200000, "Africa/Monrovia", "1919-12-31T23:15:30-00:44:30"},
      {253402300799999, "UTC", "9999-12-31T23:59:59Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Values::instant(c.millis, *TimeZone::named(c.zone)), c.text)
        << c.zone << " " << c.millis.value_or(-1);
  }
}

TEST(AgentValuesTest, InstantsWithMilliseconds) {
  struct Case {
    std::int64_t millis;
    const char* zone;
    const char* text;
  };
  const Case cases[] = {
      {1773160927315, "Europe/Rome", "2026-03-10T17:42:07.315+01:00"},
      {0, "UTC", "1970-01-01T00:00:00.000Z"},
      {-1, "UTC", "1969-12-31T23:59:59.999Z"},
      {1704067200042, "Europe/London", "2024-01-01T00:00:00.042Z"},
      {1704067200999, "America/St_Johns", "2023-12-31T20:30:00.999-03:30"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Values::instantText(c.millis, *TimeZone::named(c.zone), true), c.text) << c.zone << " " << c.millis;
  }
}

}  // namespace
}  // namespace pendrel
