// The sources' titles, the agents' through the shared agent-name formatter.
#include "app/ui/kit/core/day_calendar_source.h"

#include "app/model/core/display_format.h"

namespace pendrel::DayCalendar {

std::string title(Source source) {
  switch (source) {
    case Source::you:
      return "You";
    case Source::codex:
      return providerName("codex");
    case Source::claude:
      return providerName("claude");
  }
  return {};
}

}  // namespace pendrel::DayCalendar
