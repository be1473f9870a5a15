// PlatformPermissions: what the permissions panel asks of the system: window titles, Chrome automation, the login item.
#pragma once

#include <sys/types.h>

#include <QFuture>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/platform/desktop_probe.h"
#include "app/platform/login_item.h"
#include "app/recorder/core/chrome_tabs.h"

namespace pendrel {

// The panel's one view of the system, so that it can be tried against a
// fake that answers what this desktop cannot.
class PlatformPermissions {
 public:
  virtual ~PlatformPermissions();

  // Nothing when window titles can be read; otherwise why not, in words for the user.
  virtual std::optional<std::string> windowTitlesUnavailable() const = 0;

  // Whether the application could ever be allowed to automate Chrome here;
  // where it cannot, there is nothing to show or ask.
  virtual bool chromeAutomation() const = 0;
  // The running processes of the application with this id, as the desktop
  // lists them; nothing while they cannot be seen.
  virtual std::optional<std::vector<pid_t>> runningProcesses(std::string_view id) = 0;
  // Whether the application may automate the Chrome process `pid`, asking the
  // user when `prompt` is true; answered away from the GUI thread.
  virtual QFuture<ChromeTabs::Access> chromeAccess(pid_t pid, bool prompt) = 0;

  virtual LoginItem::Status loginStatus() = 0;
  // Starts or stops starting at login; fails with the system's error.
  // Finishes even when the caller is gone meanwhile.
  virtual QFuture<void> setLoginItem(bool on) = 0;
};

// The permissions of this desktop: titles and running applications as the
// recorder's probe sees them, Chrome as ChromeTabs answers, and the
// autostart entry for the running program.
class DesktopPermissions final : public PlatformPermissions {
 public:
  // The probe must outlive the object.
  explicit DesktopPermissions(DesktopProbe& probe) : probe_(probe) {}

  std::optional<std::string> windowTitlesUnavailable() const override { return probe_.unavailableReason(); }
  bool chromeAutomation() const override;
  std::optional<std::vector<pid_t>> runningProcesses(std::string_view id) override {
    return probe_.runningProcesses(id);
  }
  QFuture<ChromeTabs::Access> chromeAccess(pid_t pid, bool prompt) override;
  LoginItem::Status loginStatus() override { return LoginItem::status(); }
  QFuture<void> setLoginItem(bool on) override;

 private:
  DesktopProbe& probe_;
};

}  // namespace pendrel
