// Suspensions: which system events pause recording, and which end that pause again.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace pendrel::Suspensions {

// The system events the recorder hears, by name. Each suspending event is
// also the key of its pair, so the four pairs (machine sleep, locked
// session, inactive session, screen saver) come and go independently.
inline constexpr std::string_view sleep = "sleep";
inline constexpr std::string_view wake = "wake";
inline constexpr std::string_view locked = "sessionLocked";
inline constexpr std::string_view unlocked = "sessionUnlocked";
inline constexpr std::string_view inactive = "sessionInactive";
inline constexpr std::string_view active = "sessionActive";
inline constexpr std::string_view screenSaverOn = "screenSaverOn";
inline constexpr std::string_view screenSaverOff = "screenSaverOff";
// Another window came to the front: not a suspension, only a reason to sample.
inline constexpr std::string_view activated = "activated";

enum class Effect { none, suspend, resume };

// The suspension key an event sets or clears; empty for an event of no pair.
std::string_view key(std::string_view event);

// Applies the event to the keys in force: a suspending event adds its key,
// its resuming partner removes it, any other event changes nothing.
Effect update(std::set<std::string>& suspended, std::string_view event);

}  // namespace pendrel::Suspensions
