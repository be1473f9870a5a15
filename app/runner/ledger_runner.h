// Ledger::run: grammar commands on background threads, with their outcomes back on the GUI thread.
#pragma once

#include <QObject>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/ledger.h"

namespace pendrel::Ledger {

// Interactive work is what a person waits for (edits, view reads, deliveries);
// background work is the model's own (snapshot warming). Each has its own
// threads, so background work never delays an interactive command.
enum class Pool { interactive, background };

// What a command gave: its output bytes, or the error it threw.
struct Outcome {
  std::string output;
  std::exception_ptr error;

  // The output bytes; rethrows the error (CommandError, or any other unchanged).
  const std::string& bytes() const;
};

// Runs the argument vector with runCommand on a thread of the pool and
// calls `done` with its outcome on the GUI thread (the application
// object's), unless `receiver`, an object of that thread, is gone by then.
// Nothing cancels a started command: a caller that goes away still leaves
// its edit done, only the delivery is dropped. The application waits for
// both pools before it ends.
void run(std::vector<std::string> arguments, std::optional<std::string> input, std::optional<std::string> secretInput,
         const QObject* receiver, std::function<void(const Outcome&)> done, Pool pool = Pool::interactive);

// The threads of a pool. The interactive pool has many more threads than
// cores: its commands mostly wait on the ledger, and a long one (a sync)
// must not hold back a view read on a small machine.
QThreadPool& threads(Pool pool);

// Returns once neither pool runs or holds a command: what they run reads
// process-wide state, so nothing may still run when the process's statics go.
void waitForAll();

}  // namespace pendrel::Ledger
