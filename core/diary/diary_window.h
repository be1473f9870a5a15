// DiaryWindow: a workday's half-open window of Unix milliseconds, and its stored JSON form.
#pragma once

#include <cstdint>
#include <string>

#include "core/engine/base/json.h"

namespace pendrel {

struct DiaryWindow {
  // First instant of the workday (inclusive).
  std::int64_t start = 0;
  // First instant of the next workday (exclusive).
  std::int64_t end = 0;
  // Identifier of the time zone the window was computed in.
  std::string timezone;

  // {"start", "end", "timezone"}, in that order.
  JSON json() const;
  // Reads the keys by name: "start" and "end" integers, "timezone" a string,
  // all three required; anything else throws EngineError::invalid naming the key.
  static DiaryWindow fromJSON(const JSON& value);

  friend bool operator==(const DiaryWindow&, const DiaryWindow&) = default;
};

}  // namespace pendrel
