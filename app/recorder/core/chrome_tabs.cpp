// ChromeTabs: the read's decision procedure, and the Linux answers of a browser that cannot be scripted.
#include "app/recorder/core/chrome_tabs.h"

#include <signal.h>

#include <cerrno>

#include "core/platform/unicode.h"

namespace pendrel::ChromeTabs {
namespace {

// The read is good only when the window it read is still the front window.
Reading unlessMoved(const FrontID& frontID, const std::string& window, Reading reading) {
  return frontID() == window ? reading : Reading{};
}

}  // namespace

Reading readWindow(const FrontID& frontID, const Properties& properties) {
  const std::optional<std::string> window = frontID();
  if (!window) return {};
  const std::optional<std::string> mode = properties(WindowProperty::mode, *window);
  if (mode == "incognito") return unlessMoved(frontID, *window, {.kind = Reading::Kind::privateWindow});
  if (mode != "normal") return {};
  const std::optional<std::string> url = properties(WindowProperty::url, *window);
  const std::optional<TabAddress> address = url ? TabAddress::parse(*url) : std::nullopt;
  if (!address) return unlessMoved(frontID, *window, {.kind = Reading::Kind::normalWindow});
  std::optional<std::string> name = properties(WindowProperty::windowName, *window);
  if (name) name = std::string(unicode::trimmed(*name));
  if (name && name->empty()) name.reset();
  return unlessMoved(frontID, *window, {.kind = Reading::Kind::tab, .address = address, .windowName = name});
}

Reading read(pid_t) { return {}; }

Access access(pid_t pid, bool) {
  // Nothing can grant automation here; only a process that is gone tells more.
  if (pid > 0 && kill(pid, 0) == -1 && errno == ESRCH) return Access::notRunning;
  return Access::unavailable;
}

}  // namespace pendrel::ChromeTabs
