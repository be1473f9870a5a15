// Notify: the notification names and sending their signals with sd-bus, loaded when the first is sent.
#include "core/platform/notify.h"

#include <systemd/sd-bus.h>

#include <string>

#include "core/platform/shared_library.h"

namespace pendrel::Notify {
namespace {

// libsystemd and the libraries it needs take a good part of a short
// command's start-up, and most commands send no notification.
struct Bus {
  decltype(&::sd_bus_open_user) openUser = nullptr;
  decltype(&::sd_bus_emit_signal) emitSignal = nullptr;
  decltype(&::sd_bus_flush) flush = nullptr;
  decltype(&::sd_bus_flush_close_unref) flushCloseUnref = nullptr;
};

// The functions of the system's libsystemd (soname libsystemd.so.0), or
// nothing when it cannot be loaded. Never closed: a later notification uses it.
const Bus* load() {
  static Bus bus;
  std::string failure;
  void* library = SharedLibrary::open("libsystemd.so.0", failure);
  if (!library) return nullptr;
  SharedLibrary::bind(library, "sd_bus_open_user", bus.openUser, failure);
  SharedLibrary::bind(library, "sd_bus_emit_signal", bus.emitSignal, failure);
  SharedLibrary::bind(library, "sd_bus_flush", bus.flush, failure);
  SharedLibrary::bind(library, "sd_bus_flush_close_unref", bus.flushCloseUnref, failure);
  return failure.empty() ? &bus : nullptr;
}

}  // namespace

std::string_view name(Notification notification) {
  switch (notification) {
    case Notification::rulesChanged:
      return "com.velmorrow.pendrel.rules-changed";
    case Notification::diaryChanged:
      return "com.velmorrow.pendrel.diaryChanged";
  }
  return "";
}

std::string_view member(Notification notification) {
  switch (notification) {
    case Notification::rulesChanged:
      return "RulesChanged";
    case Notification::diaryChanged:
      return "DiaryChanged";
  }
  return "";
}

bool post(Notification notification) {
  static const Bus* const functions = load();
  if (!functions) return false;
  sd_bus* bus = nullptr;
  // Without DBUS_SESSION_BUS_ADDRESS or a bus socket in XDG_RUNTIME_DIR this
  // fails at once: a terminal over SSH or a CI run has no session bus.
  if (functions->openUser(&bus) < 0) return false;
  const std::string path(objectPath), interfaceName(interface), signal(member(notification));
  const bool sent =
      functions->emitSignal(bus, path.c_str(), interfaceName.c_str(), signal.c_str(), nullptr) >= 0 &&
      functions->flush(bus) >= 0;
  functions->flushCloseUnref(bus);
  return sent;
}

}  // namespace pendrel::Notify
