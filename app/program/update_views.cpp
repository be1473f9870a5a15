// The real collaborators of the update checker.
#include "app/program/update_views.h"

#include "app/platform/boot_clock_timer.h"
#include "app/platform/url_opener.h"
#include "app/ui/update/update_alert_box.h"
#include "app/ui/update/update_available_notice.h"
#include "app/update/release_info.h"
#include "app/update/swap_script.h"
#include "app/update/update_check.h"
#include "app/update/update_installer.h"

namespace pendrel {
namespace {

// A one-time wait on the boot clock, which counts the time the machine sleeps.
std::unique_ptr<QObject> bootClockSleep(std::chrono::milliseconds duration, std::function<void()> wake) {
  auto timer = std::make_unique<BootClockTimer>(duration);
  QObject::connect(timer.get(), &BootClockTimer::timeout, timer.get(), std::move(wake));
  return timer;
}

std::string install() {
  const auto folder = Release::currentInstall();
  if (!folder) throw UpdateInstaller::Failure(UpdateInstaller::Failure::Kind::install, "Quillfen isn't installed.");
  return *folder;
}

}  // namespace

std::unique_ptr<UpdateChecker> makeUpdateChecker(std::function<void()> quit, std::function<QWidget*()> window) {
  if (!Release::selfUpdate()) return nullptr;
  UpdateChecker::Services services;
  services.fetchFeed = [](const std::atomic<bool>& stop) {
    auto transfer = UpdateInstaller::Transfer::feed();
    transfer.stop = &stop;
    return UpdateCheck::loadFeed(Release::feedAddress(), transfer);
  };
  services.replacementProblem = [] {
    return UpdateInstaller::replacementProblem(Release::currentInstall(), Release::publicKeys());
  };
  services.prepare = [](const UpdateFeed& feed, const UpdateInstaller::Progress& progress,
                        const std::atomic<bool>& stop) {
    auto transfer = UpdateInstaller::Transfer::archive();
    transfer.stop = &stop;
    const UpdateInstaller::RunningCopy running{install(), Release::runningVersion(), Release::currentArchitecture(),
                                               Release::publicKeys()};
    return UpdateInstaller::prepare(feed, running, progress, transfer);
  };
  services.scheduleSwap = [](const std::string& staged, const std::string& version) {
    UpdateInstaller::scheduleSwap(staged, install(), true, version);
  };
  services.quit = std::move(quit);
  services.openAddress = [](const std::string& address) { UrlOpener::open(address); };
  services.ask = [window = std::move(window)](const UpdateAlert& alert) {
    return UpdateAlertBox::ask(alert, window());
  };
  services.sleep = bootClockSleep;
  services.installedVersion = Release::runningVersion();
  services.architecture = Release::currentArchitecture();
  services.firstDelay = Release::firstCheckDelay();
  return std::make_unique<UpdateChecker>(std::move(services));
}

void addUpdateViews(DashboardViews& views, UpdateChecker& checker) {
  views.updateNotice = [&checker] { return new UpdateAvailableNotice(checker); };
  views.startUpdateChecker = [&checker] { checker.start(); };
}

}  // namespace pendrel
