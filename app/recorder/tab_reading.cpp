// FocusRecorder's browser tab read: the tab hosts, Chrome itself and the window title, one read at a time.
#include <QtConcurrent/QtConcurrentRun>

#include "app/platform/window_titles.h"
#include "app/recorder/core/tab_reading.h"
#include "app/recorder/focus_recorder.h"
#include "app/runner/gui_thread.h"
#include "app/runner/ledger_runner.h"
#include "core/tracking/chrome_client.h"

namespace pendrel {
namespace {

// Goes on with the answer on the context's thread; a sub-read that failed
// answers nothing, so that a read always reaches its end.
template <class T, class Next>
void whenAnswered(QObject* context, QFuture<T> future, Next next) {
  GuiThread::whenEnded(std::move(future), context, [next = std::move(next)](QFuture<T> done) mutable {
    T answer{};
    if (!done.isCanceled()) answer = done.result();
    next(std::move(answer));
  });
}

}  // namespace

struct FocusRecorder::TabRead {
  FocusObservation observation;
  // Its process is known.
  FrontmostApplication front;
  UUID token;
  std::optional<std::string> firstTitle = std::nullopt;
  std::optional<PendrelChromeWire::Reply> reply = std::nullopt;
  std::optional<TabAddress> tab = std::nullopt;
  ChromeTabs::Reading reading = {};
  std::optional<std::string> verifiedTitle = std::nullopt;
  std::optional<std::string> profileID = std::nullopt;
};

// Every sub-read blocks somewhere else (the display server, the hosts'
// sockets, the browser); the recorder goes on with its answer on its own
// thread, and not at all once it is gone.
void FocusRecorder::readChromeTab(FocusObservation observation, FrontmostApplication front) {
  if (tabReadInFlight_) return;
  tabReadInFlight_ = true;
  auto read = std::make_shared<TabRead>(
      TabRead{.observation = std::move(observation), .front = std::move(front), .token = UUID::random()});
  pendingTabRead_ = read->token;

  // Chrome's window title names its profile; it is read when there are
  // profiles to recognise, and confirmed by a second read further on. The
  // profiles are read again first every now and then.
  const auto& app = read->observation.app;
  if (app && app->id == ChromeTabs::bundleID && desktop_->authorized()) {
    if (read->observation.uptime >= profileSync_.refreshAfter()) {
      GuiThread::whenEnded(refreshChromeProfiles(), this, [this, read](QFuture<void>) { readFirstTitle(read); });
    } else {
      readFirstTitle(read);
    }
    return;
  }
  QTimer::singleShot(0, this, [this, read] { askTabHosts(read); });
}

void FocusRecorder::readFirstTitle(std::shared_ptr<TabRead> read) {
  if (chromeProfileCatalog_.profiles.empty()) {
    QTimer::singleShot(0, this, [this, read] { askTabHosts(read); });
    return;
  }
  whenAnswered(this, WindowTitles::readFocusedTitle(*desktop_, read->front), [this, read](std::optional<std::string> title) {
    read->firstTitle = std::move(title);
    askTabHosts(read);
  });
}

void FocusRecorder::askTabHosts(std::shared_ptr<TabRead> read) {
  whenAnswered(this, QtConcurrent::run(&Ledger::threads(Ledger::Pool::interactive), [] { return PendrelChromeClient::activeTab().get(); }),
               [this, read](std::optional<PendrelChromeWire::Reply> reply) {
        if (reply) setChromeExtensionReply(clocks_.wall());
        if (reply && reply->url) read->tab = TabAddress::parse(*reply->url);
        read->reply = std::move(reply);
        askChrome(read);
      });
}

void FocusRecorder::askChrome(std::shared_ptr<TabRead> read) {
  if (!read->observation.app || !TabReading::asksChrome(read->observation.app->id, read->tab, rules_)) {
    confirmTitle(read);
    return;
  }
  whenAnswered(this, QtConcurrent::run(&Ledger::threads(Ledger::Pool::interactive), [pid = *read->front.pid] { return ChromeTabs::read(pid); }),
               [this, read](ChromeTabs::Reading reading) {
        read->reading = std::move(reading);
        confirmTitle(read);
      });
}

void FocusRecorder::confirmTitle(std::shared_ptr<TabRead> read) {
  if (!TabReading::readsSecondTitle(read->firstTitle, read->tab, read->reading)) {
    finishTabRead(read);
    return;
  }
  whenAnswered(this, WindowTitles::readFocusedTitle(*desktop_, read->front), [this, read](std::optional<std::string> second) {
    read->verifiedTitle = TabReading::verifiedTitle(read->firstTitle, second);
    if (read->verifiedTitle) {
      if (const auto profile = chromeProfileCatalog_.profileForVerifiedWindowTitle(*read->verifiedTitle)) {
        read->profileID = profile->id;
      }
    }
    finishTabRead(read);
  });
}

void FocusRecorder::finishTabRead(const std::shared_ptr<TabRead>& read) {
  tabReadInFlight_ = false;
  if (pendingTabRead_ != read->token) return;
  pendingTabRead_.reset();
  if (!enabled_ || !suspended_.empty()) return;
  const auto front = desktop_->frontmost();
  if (!front || front->pid != read->front.pid) return;

  const auto completion = TabReading::complete(read->tab, read->reply ? read->reply->profile : std::nullopt,
                                               read->reading, read->profileID, read->verifiedTitle);
  if (completion.clearLastTab && lastChromeTab_) setLastChromeTab(std::nullopt);
  if (completion.dropApplication) read->observation.app.reset();
  record(std::move(read->observation), read->front, completion.browser);
}

}  // namespace pendrel
