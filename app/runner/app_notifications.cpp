// The one notifications object, made on first use.
#include "app/runner/app_notifications.h"

namespace pendrel {

AppNotifications& AppNotifications::instance() {
  static AppNotifications* const notifications = new AppNotifications;
  return *notifications;
}

}  // namespace pendrel
