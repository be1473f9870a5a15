// DesktopProbe: what the recorder asks of the desktop: the application in front, a window's title, idle time and activations.
#pragma once

#include <sys/types.h>

#include <QObject>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pendrel {

// The application whose window is active. `id` is what rules name it by;
// `name` is what people read; the process is unknown when the window does
// not say which one it belongs to.
struct FrontmostApplication {
  std::string id;
  std::string name;
  std::optional<pid_t> pid;

  friend bool operator==(const FrontmostApplication&, const FrontmostApplication&) = default;
};

// The recorder's one view of the desktop, so that it can be tested with a
// fake. Every answer may be missing: a window can vanish between two
// questions, and then there is simply no answer.
class DesktopProbe : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~DesktopProbe() override;

  // Nothing while the desktop can be seen; otherwise why not, in words for
  // the user. While it cannot be seen every question has no answer.
  virtual std::optional<std::string> unavailableReason() const = 0;
  // Whether window titles can be read at all.
  bool authorized() const { return !unavailableReason(); }

  // GUI thread. The application of the active window; nothing when no
  // window is active, when it is one of this process's own, or when it
  // names no application.
  virtual std::optional<FrontmostApplication> frontmost() = 0;

  // Any thread. The title of the active window when that window is `app`'s,
  // as valid UTF-8; an empty title stays empty. A window that names its
  // process is `app`'s when that is `app.pid`; one that names none (some X11
  // programs set no process id) when `app` has none either and the window's
  // own application has `app.id`.
  virtual std::optional<std::string> focusedTitle(const FrontmostApplication& app) = 0;

  // GUI thread. The processes whose windows belong to the application
  // with this id, in the order the desktop lists the windows, each once;
  // windows that name no process are left out. Nothing while the desktop
  // cannot be seen, since then nobody knows what runs.
  virtual std::optional<std::vector<pid_t>> runningProcesses(std::string_view id) = 0;

  // GUI thread. How long the user has not touched keyboard or pointer.
  virtual std::optional<std::int64_t> idleMilliseconds() = 0;

 signals:
  // Another window became active.
  void activated();
};

}  // namespace pendrel
