// X11DesktopProbe: the application in front, titles, idle time and activations, read over two X connections.
#include "app/platform/x11_desktop_probe.h"

#include <unistd.h>

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cstdlib>

#include "app/runner/ledger_runner.h"

namespace pendrel {
namespace {

bool waylandSession() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* session = std::getenv("XDG_SESSION_TYPE");
  return (display && *display) || (session && std::string_view(session) == "wayland");
}

// The installed applications are read again at a window not seen before
// once they are this old, so that newly installed ones are named.
constexpr std::chrono::minutes catalogLife{5};
// Windows come and go; their identities are kept up to this many at a time.
constexpr std::size_t knownWindows = 512;

}  // namespace

X11DesktopProbe::X11DesktopProbe(QObject* parent) : DesktopProbe(parent) {
  gui_ = X11Connection::open();
  if (gui_) reads_ = X11Connection::open();
  if (!gui_ || !reads_) {
    gui_.reset();
    reads_.reset();
    reason_ = std::string(waylandSession() ? waylandReason : noDisplayReason);
    return;
  }
  connect(&catalogue_, &QFutureWatcher<std::vector<InstalledMacApp>>::finished, this, [this] {
    readingCatalogue_ = false;
    auto identities = std::make_shared<const DesktopIdentities>(catalogue_.result());
    {
      const std::lock_guard lock(identitiesMutex_);
      identities_ = std::move(identities);
    }
    identitiesRead_ = std::chrono::steady_clock::now();
    known_.clear();
  });
  readCatalogue();
  gui_->watchRootProperties();
  notifier_ = std::make_unique<QSocketNotifier>(gui_->socket(), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &X11DesktopProbe::readEvents);
}

X11DesktopProbe::~X11DesktopProbe() { catalogue_.waitForFinished(); }

std::optional<std::string> X11DesktopProbe::unavailableReason() const {
  if (!reason_ && gui_->lost()) return std::string(noDisplayReason);
  return reason_;
}

void X11DesktopProbe::readEvents() {
  const bool changed = gui_->takeActiveWindowChanges();
  if (gui_->lost()) notifier_->setEnabled(false);
  if (changed) emit activated();
}

void X11DesktopProbe::readQueuedEventsLater() {
  if (gui_->eventsQueued()) QMetaObject::invokeMethod(this, &X11DesktopProbe::readEvents, Qt::QueuedConnection);
}

std::optional<FrontmostApplication> X11DesktopProbe::frontmost() {
  if (reason_) return std::nullopt;
  std::optional<FrontmostApplication> front;
  if (const auto window = gui_->activeWindow()) {
    const auto process = gui_->pid(*window);
    if (process != ::getpid()) {
      if (auto identity = identify(*window, process)) {
        front = FrontmostApplication{std::move(identity->id), std::move(identity->name), process};
      }
    }
  }
  readQueuedEventsLater();
  return front;
}

std::optional<DesktopIdentity> X11DesktopProbe::identify(X11Connection::WindowID window,
                                                          std::optional<pid_t> process) {
  const auto key = std::make_pair(window, process);
  if (const auto found = known_.find(key); found != known_.end()) return found->second;
  if (std::chrono::steady_clock::now() - identitiesRead_ >= catalogLife) readCatalogue();
  // Until the first reading is back no window can be named.
  if (!identities_) return std::nullopt;
  if (known_.size() >= knownWindows) known_.clear();
  const WindowHints hints = gui_->hints(window, process);
  // A window that vanished while it was asked about has no class: it is not remembered.
  if (gui_->lost() || !hints.windowClass) return identities_->identify(hints);
  return known_[key] = identities_->identify(hints);
}

// The folders are walked on a pool thread: a large or slow data folder must not hold up the GUI thread. The old
// catalogue serves until the new one is in.
void X11DesktopProbe::readCatalogue() {
  if (readingCatalogue_) return;
  readingCatalogue_ = true;
  catalogue_.setFuture(
      QtConcurrent::run(&Ledger::threads(Ledger::Pool::background), [] { return InstalledMacApp::catalog(); }));
}

std::optional<std::string> X11DesktopProbe::focusedTitle(const FrontmostApplication& app) {
  const std::lock_guard lock(readsMutex_);
  if (!reads_) return std::nullopt;
  const auto window = reads_->activeWindow();
  if (!window) return std::nullopt;
  const auto process = reads_->pid(*window);
  if (process != app.pid) return std::nullopt;
  // Without a process the window's class tells its application, as it does for the application in front.
  if (!process) {
    std::shared_ptr<const DesktopIdentities> identities;
    {
      const std::lock_guard identitiesLock(identitiesMutex_);
      identities = identities_;
    }
    const auto identity = identities ? identities->identify(reads_->hints(*window, std::nullopt)) : std::nullopt;
    if (!identity || identity->id != app.id) return std::nullopt;
  }
  return reads_->title(*window);
}

std::optional<std::vector<pid_t>> X11DesktopProbe::runningProcesses(std::string_view id) {
  if (reason_ || gui_->lost()) return std::nullopt;
  std::vector<pid_t> processes;
  for (const X11Connection::WindowID window : gui_->clientList()) {
    const auto process = gui_->pid(window);
    if (!process || std::find(processes.begin(), processes.end(), *process) != processes.end()) continue;
    if (const auto identity = identify(window, process); identity && identity->id == id) processes.push_back(*process);
  }
  readQueuedEventsLater();
  return processes;
}

std::optional<std::int64_t> X11DesktopProbe::idleMilliseconds() {
  if (reason_) return std::nullopt;
  auto idle = gui_->idleMilliseconds();
  readQueuedEventsLater();
  return idle;
}

}  // namespace pendrel
