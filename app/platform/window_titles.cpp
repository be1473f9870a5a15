// WindowTitles: title reads moved off the caller's thread.
#include "app/platform/window_titles.h"

#include <QtConcurrent/QtConcurrentRun>

#include "app/runner/ledger_runner.h"

namespace pendrel::WindowTitles {

QFuture<std::optional<std::string>> readFocusedTitle(DesktopProbe& probe, FrontmostApplication app) {
  return QtConcurrent::run(&Ledger::threads(Ledger::Pool::interactive),
                           [&probe, app = std::move(app)] { return probe.focusedTitle(app); });
}

}  // namespace pendrel::WindowTitles
