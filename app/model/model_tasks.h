// Work the model hands to other threads, and the ways its results come back to the GUI thread.
#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <functional>
#include <optional>
#include <utility>

#include "app/runner/gui_thread.h"
#include "app/runner/ledger_runner.h"

namespace pendrel::ModelTasks {

// Runs `then` on the GUI thread, unless the receiver (an object of that
// thread) is gone by then. The receiver is only looked at there, where it
// cannot be deleted while the check runs.
inline void deliver(QPointer<const QObject> receiver, std::function<void()> then) {
  if (QCoreApplication* application = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(
        application, [receiver = std::move(receiver), then = std::move(then)] {
          if (receiver) then();
        },
        Qt::QueuedConnection);
  }
}

// Runs `work` on the pool, then `then` with its result on the GUI thread.
template <class Work, class Then>
void offload(const QObject* receiver, Work work, Then then, Ledger::Pool pool = Ledger::Pool::interactive) {
  Ledger::threads(pool).start(
      [receiver = QPointer<const QObject>(receiver), work = std::move(work), then = std::move(then)]() mutable {
        deliver(std::move(receiver), [then = std::move(then), result = work()]() mutable { then(std::move(result)); });
      });
}

// The failure itself: work run by QtConcurrent arrives wrapped in QUnhandledException.
std::exception_ptr unwrapped(std::exception_ptr failure);

// Calls `then` on the context's thread with the future's value, or with its
// failure unwrapped, once the future ends; not at all once the context is gone.
template <class T>
void whenFinished(QFuture<T> future, QObject* context, std::function<void(std::optional<T>, std::exception_ptr)> then) {
  GuiThread::whenEnded(std::move(future), context, [then = std::move(then)](QFuture<T> ended) {
    std::optional<T> value;
    std::exception_ptr failure;
    try {
      value = ended.result();
    } catch (...) {
      failure = unwrapped(std::current_exception());
    }
    then(std::move(value), failure);
  });
}

// Calls `inTime` once on the context's thread: with the future's value or failure when it ends within
// `patience`, else with neither once the patience has passed; `late` gets them if it ends after that.
template <class T>
void whenFinishedWithin(QFuture<T> future, QObject* context, std::chrono::milliseconds patience,
                        std::function<void(std::optional<T>, std::exception_ptr)> inTime,
                        std::function<void(std::optional<T>, std::exception_ptr)> late) {
  // Looked at and set on the context's thread only.
  auto answered = std::make_shared<bool>(false);
  QTimer::singleShot(patience, context, [answered, inTime] {
    if (std::exchange(*answered, true)) return;
    inTime(std::nullopt, nullptr);
  });
  whenFinished<T>(std::move(future), context,
                  [answered, inTime, late](std::optional<T> value, std::exception_ptr failure) {
                    if (std::exchange(*answered, true)) return late(std::move(value), failure);
                    inTime(std::move(value), failure);
                  });
}

// The same for a future without a value.
void whenFinished(QFuture<void> future, QObject* context, std::function<void(std::exception_ptr)> then);

}  // namespace pendrel::ModelTasks
