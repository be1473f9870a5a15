// GraphicalSession: whether the environment names a display the application can open its windows on.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pendrel::GraphicalSession {

inline constexpr std::string_view missingMessage =
    "Quillfen needs a graphical session: no X11 or Wayland display was found.";

// An environment variable's value, or nothing when it is unset.
using Variables = std::function<std::optional<std::string>(const char* name)>;
// This process's environment, as Variables.
std::optional<std::string> environment(const char* name);
// Whether the X11 display DISPLAY names answers.
using X11Reachable = std::function<bool()>;
// Whether a compositor listens on the Wayland socket at this path.
using WaylandReachable = std::function<bool(const std::string& socket)>;

// True when Qt can open a window: the platform QT_QPA_PLATFORM asks for (or
// one of its fallbacks) is one that needs no display, or a named Wayland
// socket has a compositor behind it, or a named X11 display answers. Without
// QT_QPA_PLATFORM Qt tries Wayland, then X11. Checked before the application
// object is made, since Qt's own failure there aborts the process.
bool found(const Variables& variables, const X11Reachable& x11Reachable, const WaylandReachable& waylandReachable);

// The same for this process's environment and display.
bool found();

}  // namespace pendrel::GraphicalSession
