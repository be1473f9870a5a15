// Ledger::run: a runnable per command on its pool, settling its promise on the GUI thread.
#include "app/runner/ledger_runner.h"

#include <QCoreApplication>
#include <QPromise>
#include <QRunnable>
#include <QThread>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace pendrel::Ledger {
namespace {

using Promise = std::shared_ptr<QPromise<std::string>>;

// Settles the promise on the application object's thread, or here when
// there is no application (a program without an event loop).
void settle(Promise promise, std::string bytes, std::exception_ptr error) {
  auto finish = [promise, bytes = std::move(bytes), error]() mutable {
    if (error) {
      promise->setException(error);
    } else {
      promise->addResult(std::move(bytes));
    }
    promise->finish();
  };
  QCoreApplication* application = QCoreApplication::instance();
  if (!application) {
    finish();
    return;
  }
  QMetaObject::invokeMethod(application, std::move(finish), Qt::QueuedConnection);
}

class CommandTask : public QRunnable {
 public:
  CommandTask(std::vector<std::string> arguments, std::optional<std::string> input,
              std::optional<std::string> secretInput, Promise promise)
      : arguments_(std::move(arguments)),
        input_(std::move(input)),
        secretInput_(std::move(secretInput)),
        promise_(std::move(promise)) {}

  // Runs whatever became of the future: cancelling it never stops a command.
  void run() override {
    std::string bytes;
    std::exception_ptr error;
    try {
      bytes = runCommand(arguments_, input_, secretInput_);
    } catch (...) {
      error = std::current_exception();
    }
    settle(std::move(promise_), std::move(bytes), error);
  }

 private:
  std::vector<std::string> arguments_;
  std::optional<std::string> input_;
  std::optional<std::string> secretInput_;
  Promise promise_;
};

QThreadPool* makePool(int maxThreads) {
  auto* pool = new QThreadPool;
  pool->setMaxThreadCount(maxThreads);
  return pool;
}

}  // namespace

QThreadPool& threads(Pool pool) {
  // Made once and kept for the life of the process.
  static QThreadPool* const interactive = makePool(std::max(16, 4 * QThread::idealThreadCount()));
  static QThreadPool* const background = makePool(std::max(1, QThread::idealThreadCount()));
  return pool == Pool::interactive ? *interactive : *background;
}

QFuture<std::string> run(std::vector<std::string> arguments, std::optional<std::string> input,
                         std::optional<std::string> secretInput, Pool pool) {
  auto promise = std::make_shared<QPromise<std::string>>();
  QFuture<std::string> future = promise->future();
  promise->start();
  threads(pool).start(new CommandTask(std::move(arguments), std::move(input), std::move(secretInput), promise));
  return future;
}

}  // namespace pendrel::Ledger
