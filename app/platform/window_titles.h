// WindowTitles: the window-title reads and the permission texts of the permissions panel.
#pragma once

#include <sys/types.h>

#include <QFuture>
#include <optional>
#include <string>
#include <string_view>

#include "app/platform/desktop_probe.h"

namespace pendrel::WindowTitles {

// The application's name in permission texts.
inline constexpr std::string_view appName = "Quillfen";

// An X11 desktop grants every client its windows' titles: there is nothing
// to ask the user for and no settings page to open.
inline void requestAccess() {}
inline void openAccessibilitySettings() {}

// The probe's focused title of `app`, read on the application's interactive
// pool so that the caller's thread never waits on the display server. The
// probe's owner waits for that pool before the probe goes.
QFuture<std::optional<std::string>> readFocusedTitle(DesktopProbe& probe, FrontmostApplication app);

}  // namespace pendrel::WindowTitles
