// Unwrapping the failures of finished futures.
#include "app/model/model_tasks.h"

#include <QException>

namespace pendrel::ModelTasks {

std::exception_ptr unwrapped(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const QUnhandledException& wrapped) {
    return wrapped.exception() ? wrapped.exception() : failure;
  } catch (...) {
    return failure;
  }
}

void whenFinished(QFuture<void> future, QObject* context, std::function<void(std::exception_ptr)> then) {
  GuiThread::whenEnded(std::move(future), context, [then = std::move(then)](QFuture<void> ended) {
    std::exception_ptr failure;
    try {
      ended.waitForFinished();
    } catch (...) {
      failure = unwrapped(std::current_exception());
    }
    then(failure);
  });
}

}  // namespace pendrel::ModelTasks
