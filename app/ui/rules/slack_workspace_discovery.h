// Finding the workspaces signed in to the Slack desktop application, away from the GUI thread.
#pragma once

#include <sys/types.h>

#include <QFuture>
#include <chrono>
#include <functional>

#include "app/platform/desktop_probe.h"
#include "app/ui/rules/core/slack_menu_walk.h"

namespace pendrel::SlackDiscovery {

// The accessibility tree of a running application, its requests limited to
// the time-out; nothing when the platform hands none out.
using Applications = std::function<AccessibilityElement::Element(pid_t pid, std::chrono::milliseconds timeout)>;

// This desktop's: X11 offers no way to read another program's menus, so there is never a tree.
AccessibilityElement::Element desktopApplication(pid_t pid, std::chrono::milliseconds timeout);

// One discovery, asked again on every call: `slackClosed` when the probe
// sees no Slack window, `needsAccessibility` when it cannot look (no
// display), else the walk over the first Slack process's menus, run on the
// interactive pool, which always runs to its end. GUI thread.
QFuture<SlackWorkspaceDiscovery> discover(DesktopProbe& probe, Applications applications = desktopApplication);

}  // namespace pendrel::SlackDiscovery
