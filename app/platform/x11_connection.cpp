// X11Connection: Xlib requests of the desktop probe, with X errors read as missing answers.
#include "app/platform/x11_connection.h"

#include <filesystem>
#include <limits>
#include <mutex>
#include <set>

#include "core/platform/unicode.h"

// Last: Xlib's macros (None, Status, Bool) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/scrnsaver.h>

namespace pendrel {
namespace {

// Xlib has one error handler per process, whose default ends the program.
// Errors on our connections mean only that one request has no answer
// (Xlib then hands the request's failure back); errors on other
// connections (the toolkit's) still go to the handler that was there.
std::mutex ourDisplaysMutex;
std::set<Display*> ourDisplays;
XErrorHandler previousHandler = nullptr;
XIOErrorHandler previousIOHandler = nullptr;

bool ours(Display* display) {
  const std::lock_guard lock(ourDisplaysMutex);
  return ourDisplays.contains(display);
}

int onError(Display* display, XErrorEvent* event) {
  if (ours(display)) return 0;
  return previousHandler ? previousHandler(display, event) : 0;
}

// The default handler of a lost server ends the program too; for our
// connections the exit handler below takes over instead.
int onIOError(Display* display) {
  if (ours(display)) return 0;
  return previousIOHandler ? previousIOHandler(display) : 0;
}

struct XFreeDeleter {
  void operator()(void* data) const {
    if (data) XFree(data);
  }
};
template <typename T>
using XOwned = std::unique_ptr<T, XFreeDeleter>;

// Property values are read whole up to this many 32-bit units; titles and ids are far shorter.
constexpr long propertyLength = 1 << 16;

}  // namespace

std::unique_ptr<X11Connection> X11Connection::open() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
  static std::once_flag installed;
  std::call_once(installed, [] {
    previousHandler = XSetErrorHandler(onError);
    previousIOHandler = XSetIOErrorHandler(onIOError);
  });
  {
    const std::lock_guard lock(ourDisplaysMutex);
    ourDisplays.insert(display_);
  }
  XSetIOErrorExitHandler(display_, onLost, this);

  char* names[] = {const_cast<char*>("_NET_ACTIVE_WINDOW"),  const_cast<char*>("_NET_WM_PID"),
                   const_cast<char*>("_NET_WM_NAME"),        const_cast<char*>("UTF8_STRING"),
                   const_cast<char*>("_GTK_APPLICATION_ID"), const_cast<char*>("_KDE_NET_WM_DESKTOP_FILE"),
                   const_cast<char*>("_NET_CLIENT_LIST")};
  Atom atoms[std::size(names)] = {};
  XInternAtoms(display_, names, std::size(names), False, atoms);
  netActiveWindow_ = atoms[0];
  netWMPID_ = atoms[1];
  netWMName_ = atoms[2];
  utf8String_ = atoms[3];
  gtkApplicationID_ = atoms[4];
  kdeDesktopFile_ = atoms[5];
  netClientList_ = atoms[6];
  int eventBase = 0, errorBase = 0;
  screenSaver_ = XScreenSaverQueryExtension(display_, &eventBase, &errorBase);
}

X11Connection::~X11Connection() {
  XCloseDisplay(display_);
  const std::lock_guard lock(ourDisplaysMutex);
  ourDisplays.erase(display_);
}

int X11Connection::socket() const { return ConnectionNumber(display_); }

void X11Connection::onLost(Display*, void* connection) {
  // Returning instead of exiting leaves the connection unusable, never the program.
  static_cast<X11Connection*>(connection)->lost_ = true;
}

namespace {

// The first 32-bit item of a property of the given type; nothing when the
// request failed or the property is missing or of another type.
std::optional<unsigned long> firstItem(Display* display, Window window, Atom property, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType, &format, &count, &after,
                         &data) != Success) {
    return std::nullopt;
  }
  const XOwned<unsigned char> owned(data);
  if (actualType != type || format != 32 || count < 1) return std::nullopt;
  // Xlib hands 32-bit items over as longs.
  return *reinterpret_cast<unsigned long*>(data);
}

}  // namespace

std::optional<X11Connection::WindowID> X11Connection::activeWindow() {
  if (lost_) return std::nullopt;
  if (const auto active = firstItem(display_, root_, netActiveWindow_, XA_WINDOW)) {
    if (*active == None) return std::nullopt;
    return *active;
  }
  return focusClient();
}

std::optional<X11Connection::WindowID> X11Connection::focusClient() {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  if (lost_ || focus == None) return std::nullopt;
  if (focus == PointerRoot) {
    // The focus follows the pointer: the top-level window under it.
    Window root = None, child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display_, root_, &root, &child, &rootX, &rootY, &x, &y, &mask) || child == None) {
      return std::nullopt;
    }
    focus = child;
  }
  // Toolkits focus windows inside their top-level window: the client is the
  // nearest window up the tree that carries WM_CLASS, else the top-level one.
  for (Window window = focus; window != root_;) {
    if (hasProperty(window, XA_WM_CLASS)) return window;
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return std::nullopt;
    const XOwned<Window> owned(children);
    if (parent == root_ || parent == None) return window;
    window = parent;
  }
  return std::nullopt;
}

bool X11Connection::hasProperty(WindowID window, unsigned long property) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display_, window, property, 0, 0, False, AnyPropertyType, &actualType,
                                        &format, &count, &after, &data);
  const XOwned<unsigned char> owned(data);
  return status == Success && actualType != None;
}

std::vector<X11Connection::WindowID> X11Connection::clientList() {
  if (lost_) return {};
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, root_, netClientList_, 0, propertyLength, False, XA_WINDOW, &actualType, &format,
                         &count, &after, &data) != Success) {
    return {};
  }
  const XOwned<unsigned char> owned(data);
  if (actualType != XA_WINDOW || format != 32) return {};
  // Xlib hands 32-bit items over as longs.
  const auto* windows = reinterpret_cast<const unsigned long*>(data);
  return std::vector<WindowID>(windows, windows + count);
}

std::optional<pid_t> X11Connection::pid(WindowID window) {
  if (lost_) return std::nullopt;
  const auto value = firstItem(display_, window, netWMPID_, XA_CARDINAL);
  if (!value || *value == 0 || *value > static_cast<unsigned long>(std::numeric_limits<pid_t>::max())) {
    return std::nullopt;
  }
  return static_cast<pid_t>(*value);
}

std::optional<std::string> X11Connection::text(WindowID window, unsigned long property) {
  XTextProperty value{};
  if (!XGetTextProperty(display_, window, &value, property)) return std::nullopt;
  const XOwned<unsigned char> owned(value.value);
  if (value.nitems == 0) return std::string();
  char** list = nullptr;
  int count = 0;
  // Converts from the property's encoding (UTF8_STRING, Latin-1 STRING,
  // COMPOUND_TEXT); a positive status counts characters it had to replace.
  if (Xutf8TextPropertyToTextList(display_, &value, &list, &count) < Success || !list) return std::nullopt;
  std::string joined;
  for (int i = 0; i < count; ++i) joined += list[i];
  XFreeStringList(list);
  return unicode::decodeLossy(joined);
}

std::optional<std::string> X11Connection::title(WindowID window) {
  if (lost_) return std::nullopt;
  if (auto name = text(window, netWMName_)) return name;
  if (lost_) return std::nullopt;
  return text(window, XA_WM_NAME);
}

std::optional<std::string> X11Connection::utf8(WindowID window, unsigned long property) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, property, 0, propertyLength, False, utf8String_, &actualType, &format,
                         &count, &after, &data) != Success) {
    return std::nullopt;
  }
  const XOwned<unsigned char> owned(data);
  if (actualType != utf8String_ || format != 8 || count == 0) return std::nullopt;
  return unicode::decodeLossy(std::string_view(reinterpret_cast<const char*>(data), count));
}

WindowHints X11Connection::hints(WindowID window, std::optional<pid_t> process) {
  WindowHints hints;
  if (lost_) return hints;
  XClassHint classHint{};
  if (XGetClassHint(display_, window, &classHint)) {
    const XOwned<char> instance(classHint.res_name), windowClass(classHint.res_class);
    if (instance) hints.instance = unicode::decodeLossy(instance.get());
    if (windowClass) hints.windowClass = unicode::decodeLossy(windowClass.get());
  }
  hints.applicationID = utf8(window, gtkApplicationID_);
  if (!hints.applicationID) hints.applicationID = utf8(window, kdeDesktopFile_);
  if (process) {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/" + std::to_string(*process) + "/exe", error);
    if (!error) hints.executable = executable.string();
  }
  return hints;
}

std::optional<std::int64_t> X11Connection::idleMilliseconds() {
  if (lost_ || !screenSaver_) return std::nullopt;
  const XOwned<XScreenSaverInfo> info(XScreenSaverAllocInfo());
  if (!info || !XScreenSaverQueryInfo(display_, root_, info.get()) || lost_) return std::nullopt;
  return static_cast<std::int64_t>(info->idle);
}

void X11Connection::watchRootProperties() {
  if (lost_) return;
  XSelectInput(display_, root_, PropertyChangeMask);
  XFlush(display_);
}

bool X11Connection::takeActiveWindowChanges() {
  bool changed = false;
  while (!lost_ && XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    changed = changed || (event.type == PropertyNotify && event.xproperty.window == root_ &&
                          event.xproperty.atom == netActiveWindow_);
  }
  return changed;
}

bool X11Connection::eventsQueued() { return !lost_ && XEventsQueued(display_, QueuedAlready) > 0; }

}  // namespace pendrel
