// The permissions of this desktop.
#include "app/platform/platform_permissions.h"

#include <QCoreApplication>
#include <QtConcurrent/QtConcurrentRun>

#include "app/runner/ledger_runner.h"

namespace pendrel {

PlatformPermissions::~PlatformPermissions() = default;

// Chrome has no scripting interface here (ChromeTabs), so automation is never allowed.
bool DesktopPermissions::chromeAutomation() const { return false; }

QFuture<ChromeTabs::Access> DesktopPermissions::chromeAccess(pid_t pid, bool prompt) {
  return QtConcurrent::run(&Ledger::threads(Ledger::Pool::interactive),
                           [pid, prompt] { return ChromeTabs::access(pid, prompt); });
}

QFuture<void> DesktopPermissions::setLoginItem(bool on) {
  // The program as the system started it, links resolved, so that the entry survives the link's removal.
  std::string program = QCoreApplication::applicationFilePath().toStdString();
  return QtConcurrent::run(&Ledger::threads(Ledger::Pool::interactive), [on, program = std::move(program)] {
    if (on) {
      LoginItem::turnOn(program);
    } else {
      LoginItem::turnOff();
    }
  });
}

}  // namespace pendrel
