// A window for the X11 tests: class, titles and process announced as the arguments say.
//
//   x11_test_window [--class INSTANCE CLASS] [--name UTF8] [--wm-name LATIN1]
//                   [--application-id ID] [--no-pid] [--focus-child]
//
// Prints "<window id> <process id>" once the window is mapped, then waits to be killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void setBytes(Display* display, Window window, const char* property, Atom type, const std::string& bytes) {
  XChangeProperty(display, window, XInternAtom(display, property, False), type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  bool pid = true, focusChild = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--class" && i + 2 < argc) {
      XClassHint hint{argv[i + 1], argv[i + 2]};
      XSetClassHint(display, window, &hint);
      i += 2;
    } else if (option == "--name" && i + 1 < argc) {
      setBytes(display, window, "_NET_WM_NAME", utf8, argv[++i]);
    } else if (option == "--wm-name" && i + 1 < argc) {
      setBytes(display, window, "WM_NAME", XA_STRING, argv[++i]);
    } else if (option == "--application-id" && i + 1 < argc) {
      setBytes(display, window, "_GTK_APPLICATION_ID", utf8, argv[++i]);
    } else if (option == "--no-pid") {
      pid = false;
    } else if (option == "--focus-child") {
      focusChild = true;
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (pid) {
    const long self = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&self), 1);
  }
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  for (XEvent event;;) {
    XNextEvent(display, &event);
    if (event.type == MapNotify) break;
  }
  if (focusChild) {
    // As toolkits do without a window manager: the focus goes to a window inside the top-level one.
    const Window child = XCreateSimpleWindow(display, window, 0, 0, 50, 50, 0, 0, 0);
    XMapWindow(display, child);
    XSetInputFocus(display, child, RevertToParent, CurrentTime);
  }
  XSync(display, False);
  std::printf("%lu %ld\n", window, static_cast<long>(getpid()));
  std::fflush(stdout);
  for (XEvent event;;) XNextEvent(display, &event);
}
