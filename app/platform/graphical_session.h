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
// Whether the X11 display DISPLAY names answers.
using X11Reachable = std::function<bool()>;

// True when Qt can open a window: the platform QT_QPA_PLATFORM asks for (or
// each of its fallbacks) is one that needs no display, or a Wayland display
// is named, or an X11 display is named and answers. Checked before the
// application object is made, since Qt's own failure there aborts the process.
bool found(const Variables& variables, const X11Reachable& x11Reachable);

// The same for this process's environment and display.
bool found();

}  // namespace pendrel::GraphicalSession
