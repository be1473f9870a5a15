// X11DesktopProbe: the desktop probe of an X11 session (and of the X11 windows under XWayland).
#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QSocketNotifier>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>

#include "app/platform/desktop_identity.h"
#include "app/platform/desktop_probe.h"
#include "app/platform/x11_connection.h"

namespace pendrel {

// Opens two connections to the display DISPLAY names: one for the GUI
// thread (the application in front, idle time, activations) and one, held
// under a lock, for title reads from any thread. Windows of this process
// are never the application in front. The installed applications are read
// on the application's background pool, whose owner waits for it; until
// the first reading is back, no application is in front.
class X11DesktopProbe final : public DesktopProbe {
  Q_OBJECT

 public:
  static constexpr std::string_view waylandReason =
      "Activity recording needs an X11 display. This is a Wayland session without one, so Quillfen can\u2019t see "
      "which window is in front.";
  static constexpr std::string_view noDisplayReason = "Activity recording needs an X11 display, and none is reachable.";

  explicit X11DesktopProbe(QObject* parent = nullptr);
  ~X11DesktopProbe() override;

  std::optional<std::string> unavailableReason() const override;
  std::optional<FrontmostApplication> frontmost() override;
  std::optional<std::string> focusedTitle(const FrontmostApplication& app) override;
  std::optional<std::vector<pid_t>> runningProcesses(std::string_view id) override;
  std::optional<std::int64_t> idleMilliseconds() override;

 private:
  void readEvents();
  // Events that arrived with the answer to a request wait in Xlib's queue,
  // where the socket notifier cannot see them.
  void readQueuedEventsLater();
  std::optional<DesktopIdentity> identify(X11Connection::WindowID window, std::optional<pid_t> process);
  // Reads the installed applications again in the background, unless a reading runs.
  void readCatalogue();

  std::unique_ptr<X11Connection> gui_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::mutex readsMutex_;
  std::unique_ptr<X11Connection> reads_;
  std::optional<std::string> reason_;

  // Replaced on the GUI thread under the lock; title reads on other threads take their own reference.
  std::mutex identitiesMutex_;
  std::shared_ptr<const DesktopIdentities> identities_;
  std::chrono::steady_clock::time_point identitiesRead_;
  bool readingCatalogue_ = false;
  // The scan in flight, watched rather than continued with the probe as context: Qt 6.4 asserts when a
  // continuation's context is gone, and the destructor's wait can return just before a continuation runs.
  QFutureWatcher<std::vector<InstalledMacApp>> catalogue_;
  std::map<std::pair<X11Connection::WindowID, std::optional<pid_t>>, std::optional<DesktopIdentity>> known_;
};

}  // namespace pendrel
