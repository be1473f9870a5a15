// UpdateChecker: the process's one update controller: checks, background preparation, alerts and the restart.
#pragma once

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/update/core/install_state.h"
#include "app/ui/update/core/update_alerts.h"
#include "app/update/update_download.h"
#include "app/update/update_feed.h"

namespace pendrel {

// Checks the feed when asked and on a schedule (the first check a while after
// start(), then 6 hours after each check ended), prepares a newer version on a
// worker thread without asking, and swaps it in and quits on the user's word.
// State and alerts belong to the GUI thread. One check runs at a time, and
// every caller of a running check gets its outcome; one preparation runs at a
// time. Destroying the checker stops a running download and waits for its
// workers.
class UpdateChecker : public QObject {
  Q_OBJECT

 public:
  // Starts a wait that calls `wake` once after the duration; deleting what it returns ends the wait.
  using Sleep = std::function<std::unique_ptr<QObject>(std::chrono::milliseconds, std::function<void()> wake)>;

  // What the checker works with; the program gives the real ones, tests their fakes.
  struct Services {
    // On a worker thread: the feed, or throws an exception whose what() is
    // the failure's description; `stop` set asks it to end early.
    std::function<UpdateFeed(const std::atomic<bool>& stop)> fetchFeed;
    // Why the running copy cannot replace itself, or nothing.
    std::function<std::optional<std::string>()> replacementProblem;
    // On a worker thread: stages the feed's release and returns the staged
    // copy's path, reporting progress from that thread; `stop` set asks it to
    // end early. Throws an exception whose what() is the failure's description.
    std::function<std::string(const UpdateFeed&, const UpdateInstaller::Progress&, const std::atomic<bool>& stop)>
        prepare;
    // Writes and starts the swap of the staged copy of the version; throws
    // with the description when it cannot.
    std::function<void(const std::string& staged, const std::string& version)> scheduleSwap;
    // Quits the application, which ends this process.
    std::function<void()> quit;
    // Opens a web address in the browser.
    std::function<void(const std::string&)> openAddress;
    // Shows the alert modally and returns the index of the button pressed.
    std::function<int(const UpdateAlert&)> ask;
    Sleep sleep;
    std::string installedVersion;
    std::string architecture;
    std::chrono::milliseconds firstDelay = std::chrono::seconds(10);
  };

  static constexpr std::chrono::seconds interval{21600};

  explicit UpdateChecker(Services services, QObject* parent = nullptr);
  ~UpdateChecker() override;

  // The feed of the last successful check when it announces a newer version.
  const std::optional<UpdateFeed>& available() const { return available_; }
  // A check is running.
  bool checking() const { return checking_; }
  const InstallState& install() const { return install_; }
  const std::string& installedVersion() const { return services_.installedVersion; }

  // Starts the automatic checks; later calls do nothing.
  void start();
  // A check the user asked for, ending in an alert. While a check runs, an
  // alert says so first, and the running check's outcome follows.
  void checkNow();
  // The update alert for the feed and what its first button does.
  void show(UpdateFeed feed);
  // The sidebar notice's click: the restart when the announced version is staged, else the update alert.
  void noticeClicked(UpdateFeed feed);
  // Swaps in the staged copy and quits; nothing unless the announced version is staged.
  void restartToUpdate();
  // Opens the feed's download for this computer, or its page.
  void download(const UpdateFeed& feed);

 signals:
  // `available`, `checking` or `install` changed.
  void changed();

 private:
  struct Outcome {
    std::optional<UpdateFeed> feed;
    // The failure's description.
    std::optional<std::string> error;
  };
  using Waiter = std::function<void(const Outcome&)>;

  bool isReady() const;
  void setInstall(InstallState state);
  void automaticCheck();
  void fetch(Waiter waiter);
  void checked(const Outcome& outcome);
  void prepare(const UpdateFeed& feed);
  void prepared(const UpdateFeed& feed, const std::string& staged);
  void failed(const UpdateFeed& feed, const std::string& message);
  void progressed(double fraction);
  // Runs `work` on a worker thread.
  void run(std::function<void()> work);

  Services services_;
  std::optional<UpdateFeed> available_;
  bool checking_ = false;
  InstallState install_;

  bool started_ = false;
  std::unique_ptr<QObject> wait_;
  // The callers of the running check.
  std::vector<Waiter> waiters_;
  // What the last check that ended found.
  std::optional<Outcome> lastOutcome_;
  bool preparing_ = false;
  bool restartWhenReady_ = false;
  std::optional<std::string> readyVersion_;
  // The swap is started and the application quits: nothing may start a second one.
  bool swapping_ = false;
  std::atomic<bool> stop_ = false;
  QThreadPool workers_;
};

}  // namespace pendrel
