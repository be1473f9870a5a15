// Test helper: a zone of the system database that the test expects to exist.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "core/engine/base/time_zones.h"

namespace pendrel {

inline TimeZone zoneNamed(std::string_view identifier) {
  auto zone = TimeZone::named(identifier);
  EXPECT_TRUE(zone.has_value()) << identifier;
  return zone.value_or(TimeZone::utc());
}

}  // namespace pendrel
