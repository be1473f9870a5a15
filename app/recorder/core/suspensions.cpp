// Suspensions: the table of suspending and resuming events.
#include "app/recorder/core/suspensions.h"

#include <array>
#include <utility>

namespace pendrel::Suspensions {
namespace {

// Event and key: the event suspends when it is its own key, else it resumes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> table{{
    {sleep, sleep},
    {wake, sleep},
    {locked, locked},
    {unlocked, locked},
    {inactive, inactive},
    {active, inactive},
    {screenSaverOn, screenSaverOn},
    {screenSaverOff, screenSaverOn},
}};

}  // namespace

std::string_view key(std::string_view event) {
  for (const auto& [name, key] : table) {
    if (name == event) return key;
  }
  return {};
}

Effect update(std::set<std::string>& suspended, std::string_view event) {
  const std::string_view found = key(event);
  if (found.empty()) return Effect::none;
  if (found == event) {
    suspended.insert(std::string(found));
    return Effect::suspend;
  }
  suspended.erase(std::string(found));
  return Effect::resume;
}

}  // namespace pendrel::Suspensions
