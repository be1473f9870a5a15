// Ledger::run: a runnable per command on its pool, its outcome posted to the GUI thread.
#include "app/runner/ledger_runner.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRunnable>
#include <QThread>

#include <algorithm>
#include <utility>

namespace pendrel::Ledger {
namespace {

class CommandTask : public QRunnable {
 public:
  CommandTask(std::vector<std::string> arguments, std::optional<std::string> input,
              std::optional<std::string> secretInput, const QObject* receiver,
              std::function<void(const Outcome&)> done)
      : arguments_(std::move(arguments)),
        input_(std::move(input)),
        secretInput_(std::move(secretInput)),
        receiver_(receiver),
        done_(std::move(done)) {}

  void run() override {
    Outcome outcome;
    try {
      outcome.output = runCommand(arguments_, input_, secretInput_);
    } catch (...) {
      outcome.error = std::current_exception();
    }
    // The receiver is only looked at on its own (the GUI) thread, where it
    // cannot be deleted while the check runs.
    auto deliver = [receiver = std::move(receiver_), done = std::move(done_), outcome = std::move(outcome)] {
      if (receiver) done(outcome);
    };
    if (QCoreApplication* application = QCoreApplication::instance()) {
      QMetaObject::invokeMethod(application, std::move(deliver), Qt::QueuedConnection);
    }
  }

 private:
  std::vector<std::string> arguments_;
  std::optional<std::string> input_;
  std::optional<std::string> secretInput_;
  QPointer<const QObject> receiver_;
  std::function<void(const Outcome&)> done_;
};

QThreadPool* makePool(int maxThreads) {
  auto* pool = new QThreadPool;
  pool->setMaxThreadCount(maxThreads);
  return pool;
}

}  // namespace

const std::string& Outcome::bytes() const {
  if (error) std::rethrow_exception(error);
  return output;
}

QThreadPool& threads(Pool pool) {
  // Made once and kept for the life of the process.
  static QThreadPool* const interactive = makePool(std::max(16, 4 * QThread::idealThreadCount()));
  static QThreadPool* const background = makePool(std::max(1, QThread::idealThreadCount()));
  return pool == Pool::interactive ? *interactive : *background;
}

void waitForAll() {
  for (Pool pool : {Pool::interactive, Pool::background}) threads(pool).waitForDone();
}

void run(std::vector<std::string> arguments, std::optional<std::string> input, std::optional<std::string> secretInput,
         const QObject* receiver, std::function<void(const Outcome&)> done, Pool pool) {
  threads(pool).start(
      new CommandTask(std::move(arguments), std::move(input), std::move(secretInput), receiver, std::move(done)));
}

}  // namespace pendrel::Ledger
