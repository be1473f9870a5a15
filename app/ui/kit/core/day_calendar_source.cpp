// The sources' titles, the agents' through the shared agent-name formatter.
#include "app/ui/kit/core/day_calendar_source.h"

#include "app/model/core/display_format.h"

namespace pendrel::DayCalendar {

std::string_view rawValue(Source source) {
  switch (source) {
    case Source::you:
      return "you";
    case Source::codex:
      return "codex";
    case Source::claude:
      return "claude";
  }
  return {};
}

std::optional<Source> sourceNamed(std::string_view raw) {
  for (Source source : allSources) {
    if (rawValue(source) == raw) return source;
  }
  return std::nullopt;
}

std::string title(Source source) { return source == Source::you ? "You" : providerName(rawValue(source)); }

}  // namespace pendrel::DayCalendar
