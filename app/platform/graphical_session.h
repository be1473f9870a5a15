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
// Whether a compositor answers on the Wayland socket at this path.
using WaylandReachable = std::function<bool(const std::string& socket)>;

// The entry of Qt's platform list that can open a window, and whether it is
// the list's first (which Qt tries anyway).
struct Choice {
  std::string name;
  bool first;
};

// The platform Qt can open a window with: the first entry of QT_QPA_PLATFORM
// (options kept) that needs no display, or whose Wayland compositor answers,
// or whose X11 display answers; nothing when none can. Without
// QT_QPA_PLATFORM Qt tries Wayland, then X11. Checked before the application
// object is made, since Qt's own failure there aborts the process, and a
// compositor that never answers would hold it for good.
std::optional<Choice> platform(const Variables& variables, const X11Reachable& x11Reachable,
                               const WaylandReachable& waylandReachable);

// The same for this process's environment and display.
std::optional<Choice> platform();

}  // namespace pendrel::GraphicalSession
