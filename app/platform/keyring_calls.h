// KeyringCalls: keyring calls on threads of their own, waited for briefly, so that a keyring that does not answer
// holds no start, page or import.
#pragma once

#include <QFuture>
#include <QSemaphore>
#include <QThreadPool>
#include <QUnhandledException>
#include <QtConcurrent/QtConcurrent>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// GLib's own declaration, so that callers need not see GLib's headers.
typedef struct _GCancellable GCancellable;

namespace pendrel::KeyringCalls {

// How long anything waits for the keyring before its answer counts as unknown.
inline constexpr std::chrono::milliseconds patience{1000};
// A call still unanswered after this is cancelled, so that its thread ends; its answer stays unknown.
inline constexpr std::chrono::milliseconds limit{30000};

// The keyring's own threads: calls that hang wait there, never on the ledger's threads.
QThreadPool& threads();

// A call from its start to its end: counted by silent(), with a cancellable that is cancelled at the limit and
// when the application quits.
class InFlight {
 public:
  InFlight();
  ~InFlight();
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;

  GCancellable* cancellable() const { return cancellable_.get(); }

 private:
  std::shared_ptr<GCancellable> cancellable_;
};

// Whether a call has gone unanswered for longer than the patience: the keyring is taken as not answering until
// it has answered.
bool silent();

// How long to wait for a call now: the patience, or nothing while the keyring is silent.
std::chrono::milliseconds wait();

// Runs `call` on the keyring's threads; its answer, or its failure, through the future.
template <class T>
QFuture<T> start(std::function<T(GCancellable*)> call) {
  return QtConcurrent::run(&threads(), [call = std::move(call), inFlight = std::make_shared<InFlight>()] {
    return call(inFlight->cancellable());
  });
}

// Runs `call` and waits for it as long as wait() says, on a thread that may wait: its answer (or its failure,
// thrown), or nothing when it has not answered by then.
template <class T>
std::optional<T> answer(std::function<T(GCancellable*)> call) {
  const std::chrono::milliseconds waiting = wait();
  auto ended = std::make_shared<QSemaphore>();
  QFuture<T> future = start(std::move(call));
  future.then(QtFuture::Launch::Sync, [ended](QFuture<T>) { ended->release(); });
  if (!ended->tryAcquire(1, static_cast<int>(waiting.count()))) return std::nullopt;
  try {
    return future.result();
  } catch (const QUnhandledException& wrapped) {
    // The call's own failure, as thrown, rather than the wrapper the thread pool stores it in.
    if (wrapped.exception()) std::rethrow_exception(wrapped.exception());
    throw;
  }
}

}  // namespace pendrel::KeyringCalls
