// X11Connection: one Xlib display connection and the few questions the desktop probe asks through it.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/desktop_identity.h"

using Display = struct _XDisplay;

namespace pendrel {

// Each connection belongs to one thread at a time. An X error (a window gone
// between two requests) makes that request's answer missing; a lost server
// marks the connection lost instead of ending the program, and a lost
// connection answers nothing again.
class X11Connection {
 public:
  using WindowID = unsigned long;

  // The display DISPLAY names; nothing when it cannot be opened.
  static std::unique_ptr<X11Connection> open();
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  bool lost() const { return lost_; }
  // The connection's socket, readable when events arrive.
  int socket() const;

  // The window the window manager calls active (the root's
  // _NET_ACTIVE_WINDOW); without such a window manager, the top-level
  // client window that holds the input focus.
  std::optional<WindowID> activeWindow();
  // The client windows the window manager manages (the root's
  // _NET_CLIENT_LIST), oldest first; none without such a window manager.
  std::vector<WindowID> clientList();
  // The process the window announces in _NET_WM_PID.
  std::optional<pid_t> pid(WindowID window);
  // _NET_WM_NAME, else WM_NAME, as valid UTF-8.
  std::optional<std::string> title(WindowID window);
  // WM_CLASS and the toolkit's application id of the window; the executable
  // of `process` from /proc.
  WindowHints hints(WindowID window, std::optional<pid_t> process);
  // Milliseconds since the last input, from the screen-saver extension.
  std::optional<std::int64_t> idleMilliseconds();

  // Asks for the root's property changes, which arrive as events.
  void watchRootProperties();
  // Reads the events that have arrived; true when one of them changed the
  // root's _NET_ACTIVE_WINDOW.
  bool takeActiveWindowChanges();
  // Whether events already wait in the connection's queue.
  bool eventsQueued();

 private:
  explicit X11Connection(Display* display);
  std::optional<WindowID> focusClient();
  std::optional<std::string> text(WindowID window, unsigned long property);
  std::optional<std::string> utf8(WindowID window, unsigned long property);
  bool hasProperty(WindowID window, unsigned long property);
  static void onLost(Display*, void* connection);

  Display* display_;
  WindowID root_;
  unsigned long netActiveWindow_, netClientList_, netWMPID_, netWMName_, utf8String_, gtkApplicationID_, kdeDesktopFile_;
  bool screenSaver_ = false;
  std::atomic<bool> lost_ = false;
};

}  // namespace pendrel
