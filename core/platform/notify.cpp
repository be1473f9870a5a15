// Notify: the notification names and sending their signals with sd-bus.
#include "core/platform/notify.h"

#include <systemd/sd-bus.h>

#include <string>

namespace pendrel::Notify {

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
  sd_bus* bus = nullptr;
  // Without DBUS_SESSION_BUS_ADDRESS or a bus socket in XDG_RUNTIME_DIR this
  // fails at once: a terminal over SSH or a CI run has no session bus.
  if (sd_bus_open_user(&bus) < 0) return false;
  const std::string path(objectPath), interfaceName(interface), signal(member(notification));
  const bool sent = sd_bus_emit_signal(bus, path.c_str(), interfaceName.c_str(), signal.c_str(), nullptr) >= 0 &&
                    sd_bus_flush(bus) >= 0;
  sd_bus_flush_close_unref(bus);
  return sent;
}

}  // namespace pendrel::Notify
