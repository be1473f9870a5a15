// KeyringCalls: keyring calls on threads of their own, waited for briefly, so that a keyring that does not answer
// holds no start, page or import.
#pragma once

#include <QFuture>
#include <QPromise>
#include <QSemaphore>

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

// Runs `body` on a thread of the keyring's own with a cancellable that is cancelled at the limit and when the
// application quits.
void run(std::function<void(GCancellable*)> body);

// Whether a call has gone unanswered for longer than the patience: the keyring is taken as not answering until
// it has answered.
bool silent();

// How long to wait for a call now: the patience, or nothing while the keyring is silent.
std::chrono::milliseconds wait();

// Runs `call` as run() does; its answer, or its failure, through the future.
template <class T>
QFuture<T> start(std::function<T(GCancellable*)> call) {
  auto promise = std::make_shared<QPromise<T>>();
  QFuture<T> future = promise->future();
  promise->start();
  run([promise, call = std::move(call)](GCancellable* cancellable) {
    try {
      promise->addResult(call(cancellable));
    } catch (...) {
      promise->setException(std::current_exception());
    }
    promise->finish();
  });
  return future;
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
  return future.result();
}

}  // namespace pendrel::KeyringCalls
