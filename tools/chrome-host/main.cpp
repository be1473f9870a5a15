// PendrelChromeHost: started by a browser with the calling extension origin; serves until the browser lets go.
#include <csignal>

#include "tools/chrome-host/chrome_wire.h"
#include "core/platform/folders.h"
#include "tools/chrome-host/host.h"

int main(int argc, char** argv) {
  using namespace pendrel;
  if (argc < 2) return 1;
  const std::string origin = argv[1];
  const std::string home = homeFolder();
  if (!PendrelChromeHost::registered(origin, home)) return 1;
  auto directory = PendrelChromeWire::directory(true);
  if (!directory) return 1;
  // Stdout is the browser's pipe: a browser that went away must give a
  // failed write, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  PendrelChromeHost::serve(*directory, [&] { return PendrelChromeHost::registered(origin, home); });
  return 0;
}
