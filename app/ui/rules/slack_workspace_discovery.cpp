// One Slack workspace discovery: which Slack runs, whether it can be looked into, and the walk over its menus.
#include "app/ui/rules/slack_workspace_discovery.h"

#include <QtConcurrent/QtConcurrentRun>

#include "app/runner/ledger_runner.h"
#include "core/tracking/slack.h"

namespace pendrel::SlackDiscovery {

using Kind = SlackWorkspaceDiscovery::Kind;

AccessibilityElement::Element desktopApplication(pid_t, std::chrono::milliseconds) { return nullptr; }

QFuture<SlackWorkspaceDiscovery> discover(DesktopProbe& probe, Applications applications) {
  const auto running = probe.runningProcesses(SlackTrackingContext::desktopAppID);
  if (running && running->empty()) return QtFuture::makeReadyFuture(SlackWorkspaceDiscovery::of(Kind::slackClosed));
  // Without a display nothing can be seen, Slack's windows included.
  if (!running || !probe.authorized()) {
    return QtFuture::makeReadyFuture(SlackWorkspaceDiscovery::of(Kind::needsAccessibility));
  }
  return QtConcurrent::run(&Ledger::threads(Ledger::Pool::interactive),
                           [pid = running->front(), applications = std::move(applications)] {
                             const auto application = applications(pid, SlackMenuWalk::messagingTimeout);
                             if (!application) return SlackWorkspaceDiscovery::of(Kind::unavailable);
                             return SlackMenuWalk::walk(*application);
                           });
}

}  // namespace pendrel::SlackDiscovery
