// Notify: cross-process notifications as signals on the user's D-Bus session bus.
#pragma once

#include <string_view>

namespace pendrel::Notify {

// The notifications other processes of the user listen for.
enum class Notification { rulesChanged, diaryChanged };

// Every notification is a signal without arguments from this object and interface.
inline constexpr std::string_view objectPath = "/com/velmorrow/pendrel";
inline constexpr std::string_view interface = "com.velmorrow.pendrel.Notify";

// The notification's own name: "com.velmorrow.pendrel.rules-changed",
// "com.velmorrow.pendrel.diaryChanged".
std::string_view name(Notification notification);
// The signal that carries it: "RulesChanged", "DiaryChanged".
std::string_view member(Notification notification);

// Sends the signal on the session bus and waits until the bus has it. True
// when it was sent; false, and nothing else, when there is no session bus or
// the bus refuses it: a notification is never worth failing the sender.
bool post(Notification notification);

}  // namespace pendrel::Notify
