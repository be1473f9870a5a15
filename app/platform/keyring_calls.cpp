// KeyringCalls: the keyring's threads, the calls in flight and their cancellation.
#include "app/platform/keyring_calls.h"

// glib names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <QCoreApplication>
#include <QTimer>
#include <QVariant>

#include <list>
#include <memory>
#include <mutex>

namespace pendrel::KeyringCalls {
namespace {

using Clock = std::chrono::steady_clock;

struct Call {
  GCancellable* cancellable;
  Clock::time_point started;
};

std::mutex guard;
// Every call not yet ended, oldest first.
std::list<Call> inFlight;

}  // namespace

QThreadPool& threads() {
  // Made once and kept for the life of the process; calls that hang wait on these threads, never on the ledger's.
  static QThreadPool* const pool = [] {
    auto* made = new QThreadPool;
    made->setMaxThreadCount(32);
    return made;
  }();
  return *pool;
}

namespace {

void cancelAll() {
  const std::lock_guard lock(guard);
  for (const Call& call : inFlight) g_cancellable_cancel(call.cancellable);
}

using Cancellable = std::shared_ptr<GCancellable>;

// Cancels the call at the limit, and every call when the application quits; both on the GUI thread's timers.
void watch(const Cancellable& cancellable) {
  QCoreApplication* application = QCoreApplication::instance();
  if (!application) return;
  QMetaObject::invokeMethod(
      application,
      [application, cancellable] {
        constexpr const char* watching = "pendrel.keyringCallsWatched";
        if (!application->property(watching).toBool()) {
          application->setProperty(watching, true);
          QObject::connect(application, &QCoreApplication::aboutToQuit, &cancelAll);
        }
        QTimer::singleShot(limit, application, [cancellable] { g_cancellable_cancel(cancellable.get()); });
      },
      Qt::QueuedConnection);
}

}  // namespace

InFlight::InFlight() : cancellable_(g_cancellable_new(), g_object_unref) {
  {
    const std::lock_guard lock(guard);
    inFlight.push_back({cancellable_.get(), Clock::now()});
  }
  watch(cancellable_);
}

InFlight::~InFlight() {
  const std::lock_guard lock(guard);
  inFlight.remove_if([this](const Call& call) { return call.cancellable == cancellable_.get(); });
}

bool silent() {
  const std::lock_guard lock(guard);
  return !inFlight.empty() && Clock::now() - inFlight.front().started > patience;
}

std::chrono::milliseconds wait() { return silent() ? std::chrono::milliseconds(0) : patience; }

}  // namespace pendrel::KeyringCalls
