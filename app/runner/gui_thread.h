// Continuing on the GUI thread once work on another thread has ended.
#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QPointer>

#include <utility>

namespace pendrel::GuiThread {

// Calls `then` with the ended future on the GUI thread, unless `context` (an
// object of that thread) is gone by then. The application is the
// continuation's context rather than `context` itself: Qt's continuation
// fails an assertion when its context is destroyed while the future runs.
template <class T, class Then>
void whenEnded(QFuture<T> future, const QObject* context, Then then) {
  future.then(QCoreApplication::instance(),
              [guard = QPointer<const QObject>(context), then = std::move(then)](QFuture<T> ended) mutable {
                if (guard) then(std::move(ended));
              });
}

}  // namespace pendrel::GuiThread
